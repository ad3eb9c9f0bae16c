#pragma once
// Fakes for the application frame's seams (app/app_parts.h, app/gui_runner.h).
// The frame only owns and passes the objects of other modules, so the fakes stand
// in for them as plain structs handed over under the seam's declared type; only
// the fakes themselves look inside.
#include <QStringList>
#include <functional>
#include <memory>

#include "app/app.h"
#include "app/app_parts.h"
#include "app/gui_runner.h"
#include "base/exception.h"
#include "logging/exception_stat.h"

namespace fakes {

// The deleter casts back to Fake before deleting, so the destructor of the struct that was
// actually allocated runs (and with it Counted's decrement), although the owner only knows the
// pointer as Seam.
template <class Seam, class Fake>
TOwned<Seam> OwnedAs(Fake* fake) {
  return TOwned<Seam>(reinterpret_cast<Seam*>(fake), TOwnedDeleter<Seam>{[](Seam* object) {
                        delete reinterpret_cast<Fake*>(object);
                      }});
}

// The cast checks nothing; it is only meaningful for objects made by OwnedAs with the same Fake
// type.
template <class Fake, class Seam>
Fake* As(Seam* object) {
  return reinterpret_cast<Fake*>(object);
}

// Counts live fake objects so tests can see that the frame frees what it owns.
inline int& LiveObjects() {
  // A function-local static gives one counter shared by every Counted object, so tests can compare
  // it before and after the frame runs.
  static int count = 0;
  return count;
}

struct Counted {
  Counted() { ++LiveObjects(); }
  ~Counted() { --LiveObjects(); }
};

struct LogonOption {};
struct DBFactory : Counted {
  QString kind;
  // GetLogonOption hands out this member's address, so that pointer stays valid exactly as long as
  // its factory lives.
  LogonOption logonOption;
};
struct ConvertFactory : Counted {
  // Set by BindToConnection, so a test can see which DB factory each convert factory was bound to.
  DBFactory* boundTo = nullptr;
};
struct SessionFactory : Counted {};
struct BatchCreator : Counted {
  // Kept as given and not owned, so tests can check which logon options were passed on.
  TDBLogonOption* source = nullptr;
  TDBLogonOption* dest = nullptr;
};
struct SessionManager : Counted {
  // Not owned; lets a test check that the manager received the creator made before it.
  TLogonBatchFileCreator* creator = nullptr;
};

class SessionPart : public ISessionFramePart {
 public:
  TOwned<TConvertSessionObjectFactory> NewQuendrySessionObjectFactory() override {
    // The throw comes before any allocation, so a failed call leaves LiveObjects unchanged.
    if (!failure.isEmpty()) throw Exception(failure);
    return OwnedAs<TConvertSessionObjectFactory>(new SessionFactory);
  }
  QString failure;
};

class DBPart : public IDBFramePart {
 public:
  TOwned<TDBObjectFactory> NewDBObjectFactory(const QString& kind) override {
    auto* factory = new DBFactory;
    factory->kind = kind;
    return OwnedAs<TDBObjectFactory>(factory);
  }
  QString GetDBType(TDBObjectFactory& factory) override { return As<DBFactory>(&factory)->kind; }
  TDBLogonOption* GetLogonOption(TDBObjectFactory& factory) override {
    return reinterpret_cast<TDBLogonOption*>(&As<DBFactory>(&factory)->logonOption);
  }
  QString GetOpenServerVersion(TDBObjectFactory&) override { return serverVersion; }
  TOwned<TDBConvertObjectFactory> NewDBConvertObjectFactory() override {
    return OwnedAs<TDBConvertObjectFactory>(new ConvertFactory);
  }
  void BindToConnection(TDBConvertObjectFactory& convertFactory,
                        TDBObjectFactory& dbFactory) override {
    As<ConvertFactory>(&convertFactory)->boundTo = As<DBFactory>(&dbFactory);
  }
  // GetOpenServerVersion returns this text unchanged.
  QString serverVersion;  // empty: connection closed
};

class BatchPart : public IBatchFramePart {
 public:
  TOwned<TLogonBatchFileCreator> NewLogonBatchFileCreator(TDBLogonOption* source,
                                                          TDBLogonOption* dest) override {
    if (!failure.isEmpty()) throw Exception(failure);
    auto* creator = new BatchCreator;
    creator->source = source;
    creator->dest = dest;
    return OwnedAs<TLogonBatchFileCreator>(creator);
  }
  TOwned<TSessionManager> NewSessionManager(TLogonBatchFileCreator* creator) override {
    auto* manager = new SessionManager;
    manager->creator = creator;
    return OwnedAs<TSessionManager>(manager);
  }
  QString failure;
};

// What a command-line processor saw; survives the processor.
struct ProcessorRecord {
  int created = 0;
  int destroyed = 0;
  bool executed = false;
  // Starts true, so a test that expects false only passes when Execute really ran while GUI mode
  // was off.
  bool guiModeDuringExecute = true;
  QStringList argumentsDuringExecute;
  TDBObjectFactory* sourceDB = nullptr;
  TDBObjectFactory* destDB = nullptr;
  TDBConvertObjectFactory* sourceConvert = nullptr;
  TDBConvertObjectFactory* destConvert = nullptr;
  TConvertSessionObjectFactory* session = nullptr;
  // Each setter appends its name here, giving the sequence in which the frame called them.
  QStringList order;
};

class CmdLineProcessor : public ICmdLineProcessor {
 public:
  // record must outlive the processor, because the destructor still writes to it.
  CmdLineProcessor(ProcessorRecord* record, QString failure)
      : record_(record), failure_(std::move(failure)) {
    ++record_->created;
  }
  ~CmdLineProcessor() override { ++record_->destroyed; }
  void SetSourceDBObjectFactory(TDBObjectFactory* f) override {
    record_->sourceDB = f;
    record_->order << QStringLiteral("sourceDB");
  }
  void SetDestDBObjectFactory(TDBObjectFactory* f) override {
    record_->destDB = f;
    record_->order << QStringLiteral("destDB");
  }
  void SetSourceConvertObjectFactory(TDBConvertObjectFactory* f) override {
    record_->sourceConvert = f;
    record_->order << QStringLiteral("sourceConvert");
  }
  void SetDestConvertObjectFactory(TDBConvertObjectFactory* f) override {
    record_->destConvert = f;
    record_->order << QStringLiteral("destConvert");
  }
  void SetSessionObjectFactory(TConvertSessionObjectFactory* f) override {
    record_->session = f;
    record_->order << QStringLiteral("session");
  }
  bool Execute() override {
    record_->executed = true;
    // State is captured before a configured failure is thrown, so tests see it on the failing path
    // too.
    record_->guiModeDuringExecute = TApp::IsGUIMode();
    record_->argumentsDuringExecute = TApp::ProcessArguments();
    if (!failure_.isEmpty()) throw Exception(failure_);
    return true;
  }

 private:
  ProcessorRecord* record_;
  QString failure_;
};

class GuiRunner : public IGuiRunner {
 public:
  std::unique_ptr<QCoreApplication> NewApplication(int&, char**) override {
    ++applicationsMade;
    // Returns null, so no real QCoreApplication is created; only the count shows that the frame
    // asked for one.
    return nullptr;
  }
  int Run(const QString& title) override {
    ++runs;
    this->title = title;
    // These snapshots show the mode, the error monitor and the exception log as they stand when
    // Run is entered, before the during hook or a failure.
    guiModeDuringRun = TApp::IsGUIMode();
    errorMonitorDuringRun = TExceptionStat::IsActive();
    exceptionLogDuringRun = TApp::GetInstance().LogAppender() != nullptr;
    // Lets a test act from inside the run, for example check more state or throw, before the exit
    // code is returned.
    if (during) during();
    if (!failure.isEmpty()) throw Exception(failure);
    return exitCode;
  }
  int applicationsMade = 0;
  int runs = 0;
  QString title;
  bool guiModeDuringRun = false;
  bool errorMonitorDuringRun = false;
  bool exceptionLogDuringRun = false;
  std::function<void()> during;
  QString failure;
  int exitCode = 0;
};

}  // namespace fakes
