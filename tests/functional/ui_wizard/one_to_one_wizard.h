#pragma once
// A one-source export wizard (a table or a query into a workbook) made by the
// program's session object factory, with its four pages typed. Should a test
// go wrong, a timer closes the modal run it would leave open.
#include <QString>
#include <memory>
#include <ostream>

#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "ui/framework/set_ui_packages.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/pages/simple_summary_dlg.h"
#include "ui/wizard/convert_wizard.h"
#include "wizard_support.h"

namespace uitest {

template <class TSourcePage>
struct TOneToOneWizard {
  TOneToOneWizard(TBench& bench, const QString& convertType)
      : Type(TConvertTypeOptions::CreateForConvertType(convertType)),
        Wizard(TakeAs<T1To1Wizard>(bench.SessionFactory().NewWizard(*Type), "TObject")),
        Source(qobject_cast<TSourcePage*>(Wizard->SourcePage())),
        Target(qobject_cast<TSaveExcelDlg*>(Wizard->DestPage())),
        Summary(qobject_cast<TSimpleSummaryDlg*>(Wizard->SummaryPage())),
        Convert(qobject_cast<TOutputDlg*>(Wizard->ConvertPage())) {
    Later(
        [this] {
          if (Wizard->IsRunning()) Wizard->Pages().front()->close();
        },
        240000);
  }
  TOneToOneWizard(const TOneToOneWizard&) = delete;
  TOneToOneWizard& operator=(const TOneToOneWizard&) = delete;

  std::unique_ptr<TConvertTypeOptions> Type;
  std::unique_ptr<T1To1Wizard> Wizard;
  TSourcePage* Source;
  TSaveExcelDlg* Target;
  TSimpleSummaryDlg* Summary;
  TOutputDlg* Convert;
};

}  // namespace uitest
