/* Peer of the export benchmark: reads a SQLite table with the sqlite3 C API
 * and writes it with libxlsxwriter in constant_memory mode (a header row, then
 * integers and reals as numbers, everything else as strings, NULL as an empty
 * cell). Usage: export_peer DATABASE TABLE OUT.xlsx */
#include <sqlite3.h>
#include <stdio.h>
#include <xlsxwriter.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s DATABASE TABLE OUT.xlsx\n", argv[0]);
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  char* sql = sqlite3_mprintf("select * from \"%w\"", argv[2]);
  sqlite3_stmt* stmt = NULL;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_free(sql);

  lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
  lxw_workbook* book = workbook_new_opt(argv[3], &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
  const int columns = sqlite3_column_count(stmt);
  for (int c = 0; c < columns; ++c)
    worksheet_write_string(sheet, 0, c, sqlite3_column_name(stmt, c), NULL);
  lxw_row_t row = 1;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          worksheet_write_number(sheet, row, c, sqlite3_column_double(stmt, c), NULL);
          break;
        case SQLITE_NULL:
          break;
        default:
          worksheet_write_string(sheet, row, c, (const char*)sqlite3_column_text(stmt, c), NULL);
      }
    }
    ++row;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
