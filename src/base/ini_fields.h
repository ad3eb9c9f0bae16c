#pragma once
// The settings an object keeps in one section of an INI file, declared once as a
// table: each entry names its key, how the value is stored, its default and the
// keys of older versions it is also read from. One implementation writes, reads,
// compares and copies every entry, so a setting that is saved is also read,
// compared and copied.
//
// Stored forms:
//   Text     the text as it is
//   Integer  a decimal number; a missing key or a text that is no number reads as
//            the default
//   Flag     "-1" / "0"; read: a number other than 0, or "true" in any letter
//            case, is true
//   Bool     "1" / "0"; read: a number other than 0 is true
//   OptionalFlag  a Flag written only while on ("-1"); off removes the key, so
//            a file that never had it is written as it always was
//   List     items joined with "|" (an empty text is no items)
//   Lines    line breaks ("\r\n") written as "{<br>}"
// Entries the forms do not cover are custom (their own text, reading and
// comparison) or parts: an owned object with a table of its own, written where
// the entry stands.
//
// Entries are written in table order; a class's table starts with its base
// class's entries, so a file keeps the key order it always had.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/object.h"

class TIniFile;

struct TIniField {
  QString Key;  // empty for parts
  std::function<void(const TObject&, TIniFile&, const QString&)> Save;
  std::function<void(TObject&, const TIniFile&, const QString&)> Load;
  std::function<bool(const TObject&, const TObject&)> Same;
  std::function<void(TObject&, const TObject&)> Assign;  // null: not copied (parts)
};

using TIniFields = std::vector<TIniField>;

void SaveIniFields(const TIniFields& fields, const TObject& object, TIniFile& ini,
                   const QString& section);
void LoadIniFields(const TIniFields& fields, TObject& object, const TIniFile& ini,
                   const QString& section);
bool SameIniFields(const TIniFields& fields, const TObject& object, const TObject& other);
void AssignIniFields(const TIniFields& fields, TObject& object, const TObject& other);

// The stored forms as texts, for entries and callers that read one key.
QString FlagText(bool value);                            // "-1" / "0"
bool FlagValue(const QString& text, bool defaultValue);  // "-1", "1", "true" ... ; else default
QString LinesToText(QString lines);                      // "\r\n" -> "{<br>}"
QString TextToLines(QString text);                       // "{<br>}" -> "\r\n"
// The text of the first key that has one: `key`, then each older key in turn;
// the default when none of the keys is there.
QString ReadTextWithLegacy(const TIniFile& ini, const QString& section, const QString& key,
                           const QStringList& legacyKeys, const QString& defaultValue);

// One key read and written in the stored forms.
void WriteIniText(TIniFile& ini, const QString& section, const QString& key, const QString& text);
void DeleteIniKey(TIniFile& ini, const QString& section, const QString& key);
QString ReadIniText(const TIniFile& ini, const QString& section, const QString& key,
                    const QString& defaultValue);
int ReadIniInteger(const TIniFile& ini, const QString& section, const QString& key,
                   int defaultValue);
bool ReadIniBool(const TIniFile& ini, const QString& section, const QString& key,
                 bool defaultValue);
bool ReadIniFlag(const TIniFile& ini, const QString& section, const QString& key,
                 bool defaultValue);

// Builds the table of class T. Members may be T's own or those of a base class.
template <class T>
class TIniFieldsOf {
 public:
  // Starts with the entries of a base class.
  explicit TIniFieldsOf(const TIniFields& inherited = {}) : FFields(inherited) {}

  TIniFieldsOf& Text(const QString& key, QString T::*member, const QString& defaultValue = {},
                     const QStringList& legacyKeys = {});
  TIniFieldsOf& Integer(const QString& key, int T::*member, int defaultValue);
  TIniFieldsOf& Flag(const QString& key, bool T::*member, bool defaultValue = false);
  TIniFieldsOf& Bool(const QString& key, bool T::*member, bool defaultValue = false);
  TIniFieldsOf& OptionalFlag(const QString& key, bool T::*member);
  TIniFieldsOf& List(const QString& key, QStringList T::*member);
  TIniFieldsOf& Lines(const QString& key, QString T::*member);
  // A value with a form of its own: its text, how it is read, how it compares
  // (null: by text) and how it is copied (null: not copied).
  TIniFieldsOf& Custom(const QString& key, std::function<QString(const T&)> text,
                       std::function<void(T&, const TIniFile&, const QString&)> load,
                       std::function<bool(const T&, const T&)> same = {},
                       std::function<void(T&, const T&)> assign = {});
  // An owned object (a pointer-like member, or a member object) that writes,
  // reads and compares itself: SaveToIni, LoadFromIni, SameAs.
  // With `when`, the part is written and read only while it holds (it is
  // asked after the entries before it were read).
  template <class P, class Owner>
  TIniFieldsOf& Part(P Owner::*member, std::function<bool(const T&)> when = {});

  operator const TIniFields&() const { return FFields; }  // NOLINT(google-explicit-constructor)
  const TIniFields& Fields() const { return FFields; }

 private:
  static const T& Of(const TObject& object) { return static_cast<const T&>(object); }
  static T& Of(TObject& object) { return static_cast<T&>(object); }
  template <class V>
  TIniFieldsOf& Member(const QString& key, V T::*member, std::function<QString(const V&)> text,
                       std::function<V(const TIniFile&, const QString&)> read);

  TIniFields FFields;
};

// --- template implementation -------------------------------------------------

template <class T>
template <class V>
TIniFieldsOf<T>& TIniFieldsOf<T>::Member(const QString& key, V T::*member,
                                         std::function<QString(const V&)> text,
                                         std::function<V(const TIniFile&, const QString&)> read) {
  TIniField field;
  field.Key = key;
  field.Save = [key, member, text](const TObject& object, TIniFile& ini, const QString& section) {
    WriteIniText(ini, section, key, text(Of(object).*member));
  };
  field.Load = [member, read](TObject& object, const TIniFile& ini, const QString& section) {
    Of(object).*member = read(ini, section);
  };
  field.Same = [member](const TObject& a, const TObject& b) {
    return Of(a).*member == Of(b).*member;
  };
  field.Assign = [member](TObject& a, const TObject& b) { Of(a).*member = Of(b).*member; };
  FFields.push_back(std::move(field));
  return *this;
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Text(const QString& key, QString T::*member,
                                       const QString& defaultValue, const QStringList& legacyKeys) {
  return Member<QString>(
      key, member, [](const QString& value) { return value; },
      [key, defaultValue, legacyKeys](const TIniFile& ini, const QString& section) {
        return ReadTextWithLegacy(ini, section, key, legacyKeys, defaultValue);
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Integer(const QString& key, int T::*member, int defaultValue) {
  return Member<int>(
      key, member, [](const int& value) { return QString::number(value); },
      [key, defaultValue](const TIniFile& ini, const QString& section) {
        return ReadIniInteger(ini, section, key, defaultValue);
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Flag(const QString& key, bool T::*member, bool defaultValue) {
  return Member<bool>(
      key, member, [](const bool& value) { return FlagText(value); },
      [key, defaultValue](const TIniFile& ini, const QString& section) {
        return ReadIniFlag(ini, section, key, defaultValue);
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::OptionalFlag(const QString& key, bool T::*member) {
  Flag(key, member, false);
  FFields.back().Save = [key, member](const TObject& object, TIniFile& ini,
                                      const QString& section) {
    if (Of(object).*member)
      WriteIniText(ini, section, key, FlagText(true));
    else
      DeleteIniKey(ini, section, key);
  };
  return *this;
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Bool(const QString& key, bool T::*member, bool defaultValue) {
  return Member<bool>(
      key, member,
      [](const bool& value) { return value ? QStringLiteral("1") : QStringLiteral("0"); },
      [key, defaultValue](const TIniFile& ini, const QString& section) {
        return ReadIniBool(ini, section, key, defaultValue);
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::List(const QString& key, QStringList T::*member) {
  return Member<QStringList>(
      key, member, [](const QStringList& items) { return items.join(QLatin1Char('|')); },
      [key](const TIniFile& ini, const QString& section) {
        const QString text = ReadIniText(ini, section, key, QString());
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('|'));
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Lines(const QString& key, QString T::*member) {
  return Member<QString>(
      key, member, [](const QString& value) { return LinesToText(value); },
      [key](const TIniFile& ini, const QString& section) {
        return TextToLines(ReadIniText(ini, section, key, QString()));
      });
}

template <class T>
TIniFieldsOf<T>& TIniFieldsOf<T>::Custom(
    const QString& key, std::function<QString(const T&)> text,
    std::function<void(T&, const TIniFile&, const QString&)> load,
    std::function<bool(const T&, const T&)> same, std::function<void(T&, const T&)> assign) {
  TIniField field;
  field.Key = key;
  field.Save = [key, text](const TObject& object, TIniFile& ini, const QString& section) {
    WriteIniText(ini, section, key, text(Of(object)));
  };
  field.Load = [load](TObject& object, const TIniFile& ini, const QString& section) {
    load(Of(object), ini, section);
  };
  if (same)
    field.Same = [same](const TObject& a, const TObject& b) { return same(Of(a), Of(b)); };
  else
    field.Same = [text](const TObject& a, const TObject& b) { return text(Of(a)) == text(Of(b)); };
  if (assign) field.Assign = [assign](TObject& a, const TObject& b) { assign(Of(a), Of(b)); };
  FFields.push_back(std::move(field));
  return *this;
}

namespace ini_fields_detail {
template <class P>
auto& Deref(P& member) {
  if constexpr (requires { *member; })
    return *member;
  else
    return member;
}
// Parts that cannot compare themselves (connection settings) count as the same.
template <class A>
bool SamePart(A& a, A& b) {
  if constexpr (requires { a.SameAs(b); })
    return a.SameAs(b);
  else
    return true;
}
}  // namespace ini_fields_detail

template <class T>
template <class P, class Owner>
TIniFieldsOf<T>& TIniFieldsOf<T>::Part(P Owner::*ownerMember, std::function<bool(const T&)> when) {
  static_assert(std::is_base_of_v<Owner, T>, "a part of the class or of a base class");
  using ini_fields_detail::Deref;
  P T::*member = ownerMember;
  TIniField field;
  field.Save = [member, when](const TObject& object, TIniFile& ini, const QString& section) {
    if (when && !when(Of(object))) return;
    Deref(const_cast<T&>(Of(object)).*member).SaveToIni(ini, section);
  };
  field.Load = [member, when](TObject& object, const TIniFile& ini, const QString& section) {
    if (when && !when(Of(object))) return;
    Deref(Of(object).*member).LoadFromIni(ini, section);
  };
  field.Same = [member, when](const TObject& a, const TObject& b) {
    if (when && !when(Of(a)) && !when(Of(b))) return true;
    return ini_fields_detail::SamePart(Deref(const_cast<T&>(Of(a)).*member),
                                       Deref(const_cast<T&>(Of(b)).*member));
  };
  FFields.push_back(std::move(field));
  return *this;
}
