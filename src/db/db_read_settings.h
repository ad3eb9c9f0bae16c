#pragma once
// TDBReadSettings: how many rows the database row source fetches at a time
//. Read once at start-up (LoadStartupSettings) from config.ini in the
// data folder "Tarvelo": section "DBRead", key "ReadBuffer", default 50; when
// that value is 50, section "Unload", key "ReadBuffer" (default 50) is read
// instead. A missing file or a non-numeric value gives the default.
#include <QString>

class TDBReadSettings {
 public:
  static constexpr int kDefaultReadBuffer = 50;

  static void Load();  // config.ini of the data folder
  static void LoadFromFile(const QString& iniFileName);
  static int ReadBuffer();  // the value as read
  static void SetReadBuffer(int rows);
  // What a new reader uses: ReadBuffer, or 50 when that lies outside 1..65535.
  static int FetchRows();

 private:
  static inline int FReadBuffer = kDefaultReadBuffer;
};
