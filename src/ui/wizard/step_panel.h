#pragma once
// The step list on the left of every wizard page: one entry per step of the
// wizard (its name, and its comment below in smaller type), the current step
// highlighted. Fixed width 137.
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class TWizardStepPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 137;

  explicit TWizardStepPanel(QWidget* parent = nullptr);

  // Rebuilds the list: one step per (name, comment) pair.
  void SetSteps(const QList<QPair<QString, QString>>& steps);
  void SetCurrentStep(int index);
  int CurrentStep() const { return FCurrent; }
  int StepCount() const { return int(FSteps.size()); }
  QString StepName(int index) const { return FSteps.value(index).first; }
  QString StepComment(int index) const { return FSteps.value(index).second; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QPair<QString, QString>> FSteps;
  int FCurrent = -1;
};
