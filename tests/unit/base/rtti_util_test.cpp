// Creation by unit-qualified class name (TRttiUtil).
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include "base/rtti_util.h"
#include "logging/debug_helper.h"

namespace {

// Two empty TObject subclasses give the registry two distinct types, so a name registered for one
// can be checked against a cast to the other.
class TFooThing : public TObject {};
class TBarThing : public TObject {};

class RttiUtil : public ::testing::Test {
 protected:
  // Each test starts with three names known: two plain classes and a component factory whose
  // lambda builds a QTimer with the given owner as its Qt parent.
  void SetUp() override {
    TRttiUtil::KeepClass<TFooThing>(QStringLiteral("UFooThing.TFooThing"));
    TRttiUtil::KeepClass<TBarThing>(QStringLiteral("UBarThing.TBarThing"));
    TRttiUtil::KeepComponentClass(QStringLiteral("UTimer.TTimer"),
                                  [](QObject* owner) { return new QTimer(owner); });
  }
  // Every name registered in SetUp is forgotten again, so no registration made by this fixture
  // outlives the test that used it.
  void TearDown() override {
    for (const char* name : {"UFooThing.TFooThing", "UBarThing.TBarThing", "UTimer.TTimer"})
      TRttiUtil::ForgetClass(QString::fromLatin1(name));
  }
};

TEST_F(RttiUtil, CreatesARegisteredClassByItsQualifiedName) {
  std::unique_ptr<TObject> made =
      TRttiUtil::CreateObjectByName(QStringLiteral("UFooThing.TFooThing"));
  ASSERT_NE(dynamic_cast<TFooThing*>(made.get()), nullptr);
  EXPECT_EQ(made->ClassName(), QStringLiteral("TFooThing"));
  // The lookup ignores case: the all-lowercase spelling of the registered name still creates an
  // object.
  EXPECT_NE(TRttiUtil::CreateObjectByName(QStringLiteral("ufoothing.tfoothing")), nullptr);
  EXPECT_TRUE(TRttiUtil::IsClassKnown(QStringLiteral("UFooThing.TFooThing")));
}

TEST_F(RttiUtil, UnknownNameIsLoggedAtErrorAndRaisedWithTheSameText) {
  // Starting from an empty log makes the entry checked below the one written by this failing
  // lookup.
  TDebugHelper::ClearLog();
  const QString name = QStringLiteral("UMsSqlDBHelper.TMsSqlDBHelperX");
  try {
    TRttiUtil::CreateObjectByName(name);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Can not find class type: ") + name);
  }
  // The log entry is a tab, the level in brackets, another tab, and then the same text the
  // exception carries.
  EXPECT_TRUE(TDebugHelper::GetLog().endsWith(
      QStringLiteral("\t[error]\tCan not find class type: ") + name));
  EXPECT_FALSE(TRttiUtil::IsClassKnown(name));
}

TEST_F(RttiUtil, UnitNameIsPartOfTheName) {
  // Only the full Unit.Class name is registered, so the bare class name and the same class under
  // another unit both raise Exception.
  EXPECT_THROW(TRttiUtil::CreateObjectByName(QStringLiteral("TFooThing")), Exception);
  EXPECT_THROW(TRttiUtil::CreateObjectByName(QStringLiteral("UOther.TFooThing")), Exception);
}

// The typed overload creates the named object and then casts it to the requested type; a mismatch
// raises with the base type, the wanted type and the real class name.
TEST_F(RttiUtil, TypedCreationChecksTheClass) {
  EXPECT_NE(TRttiUtil::CreateObjectByName<TFooThing>(QStringLiteral("UFooThing.TFooThing")),
            nullptr);
  try {
    TRttiUtil::CreateObjectByName<TFooThing>(QStringLiteral("UBarThing.TBarThing"));
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              QStringLiteral("Cast Error: TObject to TFooThing, Real type: TBarThing"));
  }
}

TEST_F(RttiUtil, ComponentsAreMadeWithTheirOwner) {
  QObject owner;
  auto* timer = TRttiUtil::CreateComponentByName<QTimer>(QStringLiteral("UTimer.TTimer"), &owner);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->parent(), &owner);
  try {
    // For components the base type in the cast message is TComponent, and the real type is the
    // QTimer the factory built.
    TRttiUtil::CreateComponentByName<QThread>(QStringLiteral("UTimer.TTimer"), &owner);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              QStringLiteral("Cast Error: TComponent to QThread, Real type: QTimer"));
  }
  // A name registered with KeepClass rather than as a component can not be created through
  // CreateComponentByName.
  EXPECT_THROW(TRttiUtil::CreateComponentByName(QStringLiteral("UFooThing.TFooThing"), &owner),
               Exception);
}

}  // namespace
