#include "app/docks/frame_info_dock.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/docks/palette_view.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {
namespace {

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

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
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  setWidget(scroll);
  connect(palette_, &PaletteView::entryHovered, this, &FrameInfoDock::ShowPaletteEntry);
  // Hidden, it reads nothing; shown again, it catches up.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) Follow();
  });
  palette_->hide();
}

FrameInfoDock::Key FrameInfoDock::KeyOfShown() const {
  return {state_.filePath, state_.fileOpen, state_.currentFrame, state_.file.get(), state_.frames.fileLength};
}

void FrameInfoDock::Follow() {
  if (isHidden()) return;
  const Key now = KeyOfShown();
  if (inspected_ && now == shown_) return;
  shown_ = now;
  inspected_ = true;
  Inspect();
}

void FrameInfoDock::Inspect() {
  inspection_ = InspectFrameOnShow(state_);
  QStringList lines;
  for (const std::string& line : InspectionLines(inspection_)) lines << QString::fromStdString(line);
  text_->setText(lines.join(QLatin1Char('\n')));
  pointer_->clear();
  const bool paletted = inspection_.kind == FrameInspection::Kind::Frame && inspection_.video == kVideo8;
  palette_->SetPalette(inspection_.palette);
  palette_->setVisible(paletted);
  paletteEntry_->clear();
  paletteEntry_->setVisible(paletted);
}

void FrameInfoDock::ShowPointer(int x, int y) {
  if (isHidden()) return;
  Follow();
  const std::string words = PixelWords(inspection_, x, y);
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
