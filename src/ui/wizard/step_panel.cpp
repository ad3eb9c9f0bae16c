/*
 * Paints the step list of a wizard page. SetSteps and SetCurrentStep store the (name, comment)
 * pairs and the current index, then schedule a repaint, and paintEvent redraws the whole panel
 * from those two fields each time. Steps before the current one are drawn as done with a light
 * blue circle, the current one on a white rounded box, and the later ones dimmed. While FCurrent
 * is -1, no step is current or done.
 */
#include "ui/wizard/step_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Step i starts at y = kTop + i * kStepHeight, so the third step (i = 2) starts at 18 + 104 = 122.
constexpr int kTop = 18;
constexpr int kStepHeight = 52;
constexpr int kMargin = 8;
}  // namespace

TWizardStepPanel::TWizardStepPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlSteps"));
  setFixedWidth(kWidth);
  // paintEvent fills the whole rectangle with the gradient, so Qt can skip clearing the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWizardStepPanel::SetSteps(const QList<QPair<QString, QString>>& steps) {
  FSteps = steps;
  update();
}

void TWizardStepPanel::SetCurrentStep(int index) {
  FCurrent = index;
  update();
}

void TWizardStepPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
  background.setColorAt(1, QColor(0x17, 0x2a, 0x48));
  painter.fillRect(rect(), background);

  QFont nameFont = font();
  nameFont.setBold(true);
  QFont commentFont = font();
  commentFont.setPointSizeF(font().pointSizeF() * 0.9);

  for (int i = 0; i < FSteps.size(); ++i) {
    // The box is 52 - 6 = 46 high, leaving a 6-pixel gap to the next step, and it is inset by
    // kMargin / 2 on each side.
    const QRect box(kMargin / 2, kTop + i * kStepHeight, width() - kMargin, kStepHeight - 6);
    const bool current = i == FCurrent;
    const bool done = FCurrent >= 0 && i < FCurrent;
    if (current) {
      QPainterPath path;
      path.addRoundedRect(box, 5, 5);
      painter.fillPath(path, QColor(255, 255, 255, 235));
    }
    // The step number in a circle.
    const QRect circle(box.left() + 5, box.top() + 7, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(current ? QColor(0x2b, 0x4c, 0x7e)
                             : (done ? QColor(0x6f, 0xa8, 0xdc) : QColor(255, 255, 255, 60)));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(nameFont);
    painter.drawText(circle, Qt::AlignCenter, QString::number(i + 1));

    // The name runs from 6 pixels right of the circle to 2 pixels short of the box's right edge.
    const QRect nameRect(circle.right() + 6, box.top() + 4, box.right() - circle.right() - 8, 20);
    painter.setPen(current ? QColor(0x17, 0x2a, 0x48) : QColor(0xf0, 0xf4, 0xfa));
    painter.drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(FSteps.at(i).first, Qt::ElideRight, nameRect.width()));
    painter.setFont(commentFont);
    const QRect commentRect(nameRect.left(), nameRect.bottom() + 1, nameRect.width(), 18);
    painter.setPen(current ? QColor(0x3a, 0x55, 0x80) : QColor(0xb8, 0xc8, 0xe0));
    painter.drawText(
        commentRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(FSteps.at(i).second, Qt::ElideRight, commentRect.width()));
  }
}
