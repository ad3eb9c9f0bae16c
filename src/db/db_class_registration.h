#pragma once
// Makes the database classes known to the by-name class registry (TRttiUtil),
// for every database kind the program knows. Called once at start-up by the
// application frame's registration; calling it again only re-registers.
//
// SQL Server ("MsSql"): provider, logon settings, dictionary, dialect helper,
// date format parser. SQLite ("Sqlite"): the same set. The table, query and
// table-set source models. The frame's database seam (TDBFramePart) is plugged in
// by the core registration.
void RegisterDBClasses();
