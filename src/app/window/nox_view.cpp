#include "app/window/nox_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "display/display_setup.h"
#include "display/pointer_pixel.h"
#include "display/view_painting.h"
#include "qt_adapters/qt_display.h"
#include "qt_adapters/qt_display_primary_surface.h"
#include "qt_adapters/qt_display_view_canvas.h"
#include "viewer/viewer_state.h"

namespace {

// The zoom factors of the View menu, in order.
constexpr std::array kFactors = {1, 2, 3, 4, 6, 8};

}  // namespace

CNOXView::CNOXView(noxa::ViewerState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  // Where no blit reaches, the view shows the plain window background. The
  // view fills it there itself (paintEvent): under the backdrop it would be
  // painted over with every frame.
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the pixel under the pointer is followed without a button held
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] { PanTo({horizontal_->value(), vertical_->value()}); });
  }
}

bool CNOXView::PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui) {
  noxa::QtDisplayPlatform platform(*this);
  return PreCreateWindow(mainFrameWindow, ui, platform);
}

bool CNOXView::PreCreateWindow(noxa::WindowHandle mainFrameWindow, noxa::UserInterface& ui,
                               noxa::DisplayPlatform& platform) {
  return noxa::SetUpDisplay(state_, platform, ui, mainFrameWindow);
}

void CNOXView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const noxa::Rect covered = noxa::BackdropArea(state_, look_, noxa::QtViewCanvas(*this, painter).CurrentScreenSize());
  const QRegion bare =
      event->region() - QRect(covered.left, covered.top, covered.right - covered.left, covered.bottom - covered.top);
  for (const QRect& part : bare) painter.fillRect(part, palette().brush(backgroundRole()));
  OnDraw(painter);
  // The square between the two bars belongs to neither: the frame, which
  // reaches under both, would show there. It takes the window's colour.
  if (horizontal_->isVisible() && vertical_->isVisible()) {
    const QSize area = FrameArea();
    painter.fillRect(QRect(area.width(), area.height(), width() - area.width(), height() - area.height()),
                     palette().brush(QPalette::Window));
  }
}

bool CNOXView::event(QEvent* event) {
  // Another monitor may have another scale: the frame's size on screen, and
  // with it the scroll bars, follow.
  if (event->type() == QEvent::ScreenChangeInternal) {
    followed_ = {};
    FollowFrame();
    update();
  }
  return QWidget::event(event);
}

void CNOXView::OnDraw(QPainter& painter) {
  noxa::QtPrimarySurface::PaintScope scope(state_.primarySurface.get(), painter);
  noxa::QtViewCanvas canvas(*this, painter, &scope);
  // The frame is decoded again for its key only while the key is on.
  const noxa::KeyMask* keyed = look_.keyTransparent ? &keyMask_.For(state_, look_) : nullptr;
  // The device painted is the judge of its pixels (the view's own on screen;
  // an image of another ratio when the view is rendered into one).
  noxa::ViewZoom zoom = ZoomForPaint();
  const QPaintEngine* engine = painter.paintEngine();
  zoom.scale = (engine && engine->paintDevice() ? engine->paintDevice() : painter.device())->devicePixelRatioF();
  noxa::PaintView(state_, canvas, zoom, look_, keyed);
}

void CNOXView::SetLook(const noxa::ViewLook& look) {
  if (look == look_) return;
  look_ = look;
  update();
  emit lookChanged();
}

void CNOXView::SetZoom(noxa::ZoomMode mode, int factor) {
  zoom_.mode = mode;
  zoom_.factor = factor;
  zoom_.pan = {0, 0};
  followed_ = {};
  FollowFrame();
  update();
}

noxa::ViewZoom CNOXView::ZoomForPaint() const {
  noxa::ViewZoom zoom = zoom_;
  const QSize area = FrameArea();
  zoom.viewWidth = area.width();
  zoom.viewHeight = area.height();
  zoom.scale = devicePixelRatioF();
  return zoom;
}

QSize CNOXView::FrameArea() const {
  return {width() - (vertical_->isVisible() ? vertical_->sizeHint().width() : 0),
          height() - (horizontal_->isVisible() ? horizontal_->sizeHint().height() : 0)};
}

// A bar takes room from the other direction, so whether one is needed can
// change once the other shows: settled in at most two rounds.
void CNOXView::FollowFrame() {
  // Stepping through frames of one size changes nothing here: the common
  // case costs a comparison.
  const FollowedLayout layout{state_.fileOpen, state_.width, state_.height,      zoom_.mode,
                              zoom_.factor,    size(),       devicePixelRatioF()};
  if (layout == followed_) return;
  followed_ = layout;
  noxa::ViewZoom zoom = zoom_;
  zoom.scale = layout.scale;
  bool needH = false, needV = false;
  for (int round = 0; round < 2; ++round) {
    zoom.viewWidth = width() - (needV ? vertical_->sizeHint().width() : 0);
    zoom.viewHeight = height() - (needH ? horizontal_->sizeHint().height() : 0);
    const noxa::Point limit = noxa::PanLimit(state_.width, state_.height, zoom);
    needH = state_.fileOpen == 1 && limit.x > 0;
    needV = state_.fileOpen == 1 && limit.y > 0;
  }
  zoom.viewWidth = width() - (needV ? vertical_->sizeHint().width() : 0);
  zoom.viewHeight = height() - (needH ? horizontal_->sizeHint().height() : 0);
  const noxa::Point limit = noxa::PanLimit(state_.width, state_.height, zoom);
  const noxa::Point pan = noxa::ClampPan(zoom_.pan, state_.width, state_.height, zoom);
  const QSignalBlocker blockH(horizontal_), blockV(vertical_);
  horizontal_->setGeometry(0, height() - horizontal_->sizeHint().height(), zoom.viewWidth,
                           horizontal_->sizeHint().height());
  vertical_->setGeometry(width() - vertical_->sizeHint().width(), 0, vertical_->sizeHint().width(), zoom.viewHeight);
  horizontal_->setRange(0, limit.x);
  vertical_->setRange(0, limit.y);
  horizontal_->setPageStep(std::max(1, zoom.viewWidth));
  vertical_->setPageStep(std::max(1, zoom.viewHeight));
  horizontal_->setSingleStep(std::max(1, zoom_.factor * 8));
  vertical_->setSingleStep(std::max(1, zoom_.factor * 8));
  horizontal_->setValue(pan.x);
  vertical_->setValue(pan.y);
  horizontal_->setVisible(needH);
  vertical_->setVisible(needV);
  zoom_.pan = pan;
}

void CNOXView::PanTo(noxa::Point pan) {
  const noxa::Point kept = noxa::ClampPan(pan, state_.width, state_.height, ZoomForPaint());
  if (kept == zoom_.pan) return;
  zoom_.pan = kept;
  const QSignalBlocker blockH(horizontal_), blockV(vertical_);
  horizontal_->setValue(kept.x);
  vertical_->setValue(kept.y);
  update();
}

void CNOXView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowFrame();
}

void CNOXView::ZoomAbout(QPoint pointer, int steps) {
  const noxa::ViewZoom before = ZoomForPaint();
  int from = zoom_.mode == noxa::ZoomMode::Factor ? zoom_.factor : 1;
  if (zoom_.mode == noxa::ZoomMode::Fit && state_.width > 0 && state_.height > 0) {
    const noxa::Rect shown = noxa::DeviceDestination(state_.width, state_.height, before);
    from = std::max(1, int((shown.right - shown.left) / (before.scale * state_.width)));
  }
  const auto at = std::lower_bound(kFactors.begin(), kFactors.end(), from);
  const auto index = std::clamp<std::ptrdiff_t>((at - kFactors.begin()) + (steps > 0 ? (*at == from ? 1 : 0) : -1), 0,
                                                std::ptrdiff_t(kFactors.size()) - 1);
  const int to = kFactors[std::size_t(index)];
  if (zoom_.mode == noxa::ZoomMode::Factor && to == zoom_.factor) return;
  // The frame's pixel under the pointer, in unzoomed pixels, stays under it.
  // A factor's view pixels a frame pixel: on a scaled screen, its whole
  // device pixels over the scale.
  const auto unit = [&before](int factor) {
    return before.scale == 1.0 ? double(factor) : noxa::WholeDeviceFactor(factor, before.scale) / before.scale;
  };
  const double frameX = (before.mode == noxa::ZoomMode::Factor ? before.pan.x + pointer.x() : pointer.x()) / unit(from);
  const double frameY = (before.mode == noxa::ZoomMode::Factor ? before.pan.y + pointer.y() : pointer.y()) / unit(from);
  zoom_.mode = noxa::ZoomMode::Factor;
  zoom_.factor = to;
  zoom_.pan = {int(frameX * unit(to)) - pointer.x(), int(frameY * unit(to)) - pointer.y()};
  followed_ = {};
  FollowFrame();
  update();
  emit zoomChanged();
}

// With Ctrl held, the wheel zooms about the pointer. While scroll bars are
// shown it scrolls the frame, Shift+wheel (or a sideways wheel) across;
// without them it steps frames, one step per notch (120 eighths of a
// degree), down being the next frame.
void CNOXView::wheelEvent(QWheelEvent* event) {
  constexpr int kNotch = 120;
  event->accept();
  if (event->modifiers() & Qt::ControlModifier) {
    const int delta = event->angleDelta().y();
    if (delta != 0) ZoomAbout(event->position().toPoint(), delta > 0 ? 1 : -1);
    return;
  }
  if (horizontal_->isVisible() || vertical_->isVisible()) {
    ScrollByWheel(event->angleDelta(), (event->modifiers() & Qt::ShiftModifier) != 0);
    return;
  }
  wheelAngle_ += event->angleDelta().y();
  while (wheelAngle_ <= -kNotch || wheelAngle_ >= kNotch) {
    const int step = wheelAngle_ < 0 ? 1 : -1;
    wheelAngle_ += step * kNotch;
    emit frameStepRequested(step);
  }
}

// A notch moves the desktop's number of lines, a line being a bar's single
// step; a finer wheel moves its share of that.
void CNOXView::ScrollByWheel(QPoint angle, bool across) {
  constexpr double kNotch = 120;
  const int down = across ? 0 : angle.y();
  const int sideways = across ? (angle.x() != 0 ? angle.x() : angle.y()) : angle.x();
  // Only one bar shown: the wheel's turn goes to it whichever way it turns.
  QScrollBar* vertical = vertical_->isVisible() ? vertical_ : horizontal_;
  QScrollBar* horizontal = horizontal_->isVisible() ? horizontal_ : vertical_;
  const auto move = [](QScrollBar* bar, int turned) {
    if (turned == 0) return;
    const double lines = -turned / kNotch * QApplication::wheelScrollLines();
    bar->setValue(bar->value() + int(std::lround(lines * bar->singleStep())));
  };
  move(vertical, down);
  move(horizontal, sideways);
}

void CNOXView::mousePressEvent(QMouseEvent* event) {
  dragFrom_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void CNOXView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const noxa::ViewZoom zoom = ZoomForPaint();
  const auto pixel =
      state_.fileOpen == 1 ? noxa::FramePixelAt({at.x(), at.y()}, state_.width, state_.height, zoom) : std::nullopt;
  emit framePixelHovered(pixel ? pixel->x : -1, pixel ? pixel->y : -1);
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  PanTo({zoom.pan.x - (at.x() - dragFrom_.x()), zoom.pan.y - (at.y() - dragFrom_.y())});
  dragFrom_ = at;
}

void CNOXView::leaveEvent(QEvent* event) {
  emit framePixelHovered(-1, -1);
  QWidget::leaveEvent(event);
}
