/*
 * Shows facts about the frame on show as label text, the pixel under the pointer and, for 8-bit
 * sets, a palette of swatches. Follow compares a key taken from the viewer state with the key last
 * inspected, and reads the frame again only when they differ. ShowPointer and ShowPaletteEntry
 * then format words from the stored inspection. While the dock is hidden nothing is read, and
 * becoming visible calls Follow to catch up.
 */
#include "app/docks/frame_info_dock.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/docks/palette_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {
namespace {

// Plain-text, wrapped and selectable labels let the facts be copied, and any markup in them is
// shown as text rather than interpreted.
QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The dock's scroll area asks for room enough for its lines and the
// palette. Its own hint is its content's when first asked, which is empty
// before the first frame is read: a dock of a few dozen pixels, a word a line.
class InformationArea : public QScrollArea {
 public:
  explicit InformationArea(const QWidget& palette) : palette_(palette) {}

  QSize sizeHint() const override {
    constexpr int kCharacters = 44;  // a line of the frame's facts, most of them whole
    constexpr int kLines = 14;       // the facts of a frame and the pointer's pixel
    const QFontMetrics metrics = fontMetrics();
    // Counts both sides of the scroll frame and of the layout's left margin.
    const int frames = 2 * frameWidth() + 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    // Takes the wider of 44 average characters and the palette's own hint. The scroll bar's width
    // is added so that a vertical bar does not cover the text.
    const int width = std::max(metrics.averageCharWidth() * kCharacters, palette_.sizeHint().width()) + frames +
                      verticalScrollBar()->sizeHint().width();
    return {width, metrics.lineSpacing() * kLines + frames};
  }

 private:
  const QWidget& palette_;
};

}  // namespace

FrameInfoDock::FrameInfoDock(const ViewerState& state, QWidget* parent)
    : QDockWidget(QStringLiteral("Frame information"), parent), state_(state) {
  setObjectName(QStringLiteral("frameInformation"));
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  text_ = NewLabel(body, "frameText");
  pointer_ = NewLabel(body, "pointerText");
  palette_ = new PaletteView(body);
  paletteEntry_ = NewLabel(body, "paletteEntryText");
  layout->addWidget(text_);
  layout->addWidget(pointer_);
  layout->addWidget(palette_);
  layout->addWidget(paletteEntry_);
  layout->addStretch();
  // The area holds a reference to the palette. The palette lives in the body, which the area owns
  // once it becomes its widget.
  auto* scroll = new InformationArea(*palette_);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  setWidget(scroll);
  connect(palette_, &PaletteView::entryHovered, this, &FrameInfoDock::ShowPaletteEntry);
  // Hidden, it reads nothing; shown again, it catches up.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) Follow();
  });
  // The palette starts hidden, and Inspect shows it only for a paletted frame.
  palette_->hide();
}

FrameInfoDock::Key FrameInfoDock::KeyOfShown() const {
  return {state_.filePath, state_.fileOpen, state_.currentFrame, state_.file.get(), state_.frames.fileLength};
}

void FrameInfoDock::Follow() {
  if (isHidden()) return;
  const Key now = KeyOfShown();
  // inspected_ lets the first call read the frame even when the current key equals the default
  // shown_.
  if (inspected_ && now == shown_) return;
  shown_ = now;
  inspected_ = true;
  Inspect();
}

void FrameInfoDock::Inspect() {
  // ShowPointer and ShowPaletteEntry work from this stored result, so their text always describes
  // the frame inspected last.
  inspection_ = InspectFrameOnShow(state_);
  QStringList lines;
  for (const std::string& line : InspectionLines(inspection_)) lines << QString::fromStdString(line);
  text_->setText(lines.join(QLatin1Char('\n')));
  // The pointer and palette-entry lines belonged to the previous frame, so they are cleared.
  pointer_->clear();
  const bool paletted = inspection_.kind == FrameInspection::Kind::Frame && inspection_.video == kVideo8;
  palette_->SetPalette(inspection_.palette);
  palette_->setVisible(paletted);
  paletteEntry_->clear();
  paletteEntry_->setVisible(paletted);
}

void FrameInfoDock::ShowPointer(int x, int y) {
  if (isHidden()) return;
  // Follow runs first, so the pixel is looked up in the frame now on show rather than in an older
  // inspection.
  Follow();
  const std::string words = PixelWords(inspection_, x, y);
  // An empty result, such as for a point beside the frame, clears the line instead of leaving a
  // bare prefix.
  pointer_->setText(words.empty() ? QString() : QStringLiteral("Pointer: ") + QString::fromStdString(words));
}

void FrameInfoDock::ShowPaletteEntry(int index) {
  const std::string words = PaletteEntryWords(inspection_.palette, index);
  paletteEntry_->setText(words.empty() ? QString() : QStringLiteral("Palette ") + QString::fromStdString(words));
}

QString FrameInfoDock::Text() const { return text_->text(); }
QString FrameInfoDock::PointerText() const { return pointer_->text(); }
QString FrameInfoDock::PaletteEntryText() const { return paletteEntry_->text(); }

}  // namespace noxa::shell
