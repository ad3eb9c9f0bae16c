/*
 * Forwards the reader calls it overrides to the wrapped reader. The row position, values, counts
 * and names are therefore those of the inner reader, and subclasses override only what they
 * change.
 */
#include "engine/io/filter_data_reader.h"

#include "base/object.h"

int TFilterDataReader::GetRecNo() const {
  // The row number is the inner reader's; the wrapper's own FRecNo is not used.
  return FInner->GetRecNo();
}

QString TFilterDataReader::GetPositionText() const {
  return FInner->GetPositionText();
}

bool TFilterDataReader::GetHasHeaderRow() const {
  return FInner->GetHasHeaderRow();
}

QString TFilterDataReader::GetDescription() const {
  // Nests the inner description after this class name, so a stack of wrappers names each layer
  // down to the source.
  return QStringLiteral("FilterDataReader class ") + TypeName(typeid(*this)) +
         QStringLiteral("\r\n ") + FInner->GetDescription();
}

void TFilterDataReader::Open() {
  FInner->Open();
}

void TFilterDataReader::Close() {
  FInner->Close();
}

void TFilterDataReader::GotoIndex(int rowNumber) {
  FInner->GotoIndex(rowNumber);
}

bool TFilterDataReader::HasNext() {
  return FInner->HasNext();
}

void TFilterDataReader::Next() {
  FInner->Next();
}

QString TFilterDataReader::GetColumnName(int column) const {
  return FInner->GetColumnName(column);
}

void TFilterDataReader::GetValue(int column, QString& out) {
  FInner->GetValue(column, out);
}

void TFilterDataReader::GetFilteredValue(int column, QString& out) {
  // The inner reader's formatting applies; a subclass that remaps columns overrides this as well.
  FInner->GetFilteredValue(column, out);
}

int TFilterDataReader::GetRecordCount() const {
  return FInner->GetRecordCount();
}

int TFilterDataReader::GetColumnCount() const {
  return FInner->GetColumnCount();
}

QString TFilterDataReader::GetSourceText() const {
  return FInner->GetSourceText();
}

QString TFilterDataReader::GetBadFileName() const {
  return FInner->GetBadFileName();
}
