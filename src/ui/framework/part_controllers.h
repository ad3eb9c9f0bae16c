#pragma once
// The bases of the top-level controllers that the view configuration routes
// changes to (TConvertSessionViewConfiguration): what each is told when the
// source set, the destination set or the field map changed, and the hooks of
// the run. Concrete classes come from the session object factory.
#include "ui/framework/data_convert_controller.h"

class TConvertSession;
class TSourceOptions;
class TDestOptions;
class TSourceSetOptions;
class TUIPackage;
class TItemMapUIPackage;

// A controller of one source model; carries the set kind it works in.
class TSourceController : public TDataConvertController {
 public:
  const QString& SetType() const { return FSetType; }
  virtual void SetSetType(const QString& setType) { FSetType = setType; }

 protected:
  QString FSetType = QStringLiteral("SetType1To1");
};

// A controller of a destination model: reacts to a new source and opens what
// was written.
class TDestController : public TDataConvertController {
 public:
  virtual void SourceChanged(TSourceOptions& source) {}
  // A session was loaded: its destination belongs to this source, so the
  // source does not count as changed until another one comes.
  virtual void SourceLoaded(TSourceOptions& source) {}
  virtual void ViewOutput() {}
};

class TItemMapController : public TDataConvertController {
 public:
  virtual void SourceSetChanged() {}
  virtual void DestSetChanged() {}
  // Shows the per-item results of the last run.
  virtual void RefreshResult() {}
  // The grid that lists the items, for the per-item progress of a run; null
  // when the map has none.
  virtual QWidget* ItemGrid() const { return nullptr; }
};

class TNullItemMapController : public TItemMapController {};

class TFieldMapController : public TDataConvertController {
 public:
  // The two inputs: the source options of the source set and the destination
  // options of the destination set (neither owned).
  virtual void SetSourceOptions(TSourceOptions* source) { FSourceOptions = source; }
  virtual void SetDestOptions(TDestOptions* dest) { FDestOptions = dest; }
  virtual void SourceChanged() {}
  virtual void DestChanged() {}

 protected:
  TSourceOptions* FSourceOptions = nullptr;
  TDestOptions* FDestOptions = nullptr;
};

class TNullFieldMapController : public TFieldMapController {};

class TPreviewController : public TFieldMapController {
 public:
  virtual void FieldMapChanged() {}
};

class TNullPreviewController : public TPreviewController {};

// Starts and stops a run from the user interface (Part of the Convert page).
class TExecuteController : public TDataConvertController {
 public:
  virtual void SetSession(TConvertSession* session) = 0;
  virtual bool Execute() = 0;
  virtual void Stop() = 0;
};
