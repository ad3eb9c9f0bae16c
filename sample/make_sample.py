#!/usr/bin/python3
"""Builds Tarvelo's sample: a SQLite database of customers, products and
orders, and one session file of each export kind that exports it.

Usage: sample/make_sample.py OUTDIR

Writes OUTDIR/tarvelo_sample.db (rebuilt from scratch, same content on every
run), OUTDIR/sessions/{customers.uld, big_orders.ulq, orders_by_year.uls,
all_tables.ula}; the sessions write their workbooks under OUTDIR/workbooks.
"""
import datetime
import os
import random
import sqlite3
import sys

FIRST_NAMES = ["Anna", "Zoë", "Jürgen", "Ólafur", "Renée", "Søren", "Đorđe", "李", "Małgorzata",
               "José", "Ayşe", "Nguyễn", "Björk", "Chloé", "Kenji", "Fatima", "Liam", "Noor",
               "Émile", "Ingrid"]
LAST_NAMES = ["Müller", "O'Brien", "García", "Kowalski", "Dubois", "Øvergaard", "Nakamura",
              "Smith", "Rossi", "Çelik", "雷", "Novák", "Jensen", "Silva", "Petrović", "Brown"]
CITIES = [("Zürich", "CH"), ("München", "DE"), ("Kraków", "PL"), ("São Paulo", "BR"),
          ("Reykjavík", "IS"), ("Lyon", "FR"), ("Osaka", "JP"), ("Dublin", "IE"),
          ("İstanbul", "TR"), ("Hà Nội", "VN"), ("Toronto", "CA"), ("Aarhus", "DK")]
CATEGORIES = ["Tools", "Garden", "Kitchen", "Office", "Outdoor", "Toys"]
PRODUCT_WORDS = ["Hammer", "Rake", "Kettle", "Stapler", "Tent", "Kite", "Drill", "Shears",
                 "Teapot", "Lamp", "Lantern", "Puzzle", "Wrench", "Hose", "Grater", "Desk"]
NOTES = ["leave at the door", "fragile – handle with care", "gift wrap 🎁", "call before delivery",
         "Rechnung per E-Mail", "entrega rápida", "two boxes\nsecond one later"]


def build_database(path):
    if os.path.exists(path):
        os.remove(path)
    rnd = random.Random(20240305)
    db = sqlite3.connect(path)
    db.executescript("""
        create table customers (
          id integer primary key, name varchar(80) not null, city varchar(40),
          country char(2), email varchar(120), customer_since date, vip boolean,
          credit_limit decimal(10,2));
        create table products (
          id integer primary key, sku varchar(12) not null, name varchar(80) not null,
          category varchar(20), price double, weight_kg float, discontinued boolean,
          added_on date);
        create table orders (
          id integer primary key, customer_id integer not null, product_id integer not null,
          quantity integer not null, unit_price decimal(10,2), ordered_at datetime,
          shipped_on date, note text);
    """)
    start = datetime.date(2015, 1, 1)
    for cid in range(1, 501):
        first, last = rnd.choice(FIRST_NAMES), rnd.choice(LAST_NAMES)
        city, country = rnd.choice(CITIES)
        email = None if rnd.random() < 0.15 else "%s.%d@example.org" % (
            last.lower().replace("'", ""), cid)
        since = start + datetime.timedelta(days=rnd.randrange(3000))
        credit = None if rnd.random() < 0.2 else round(rnd.uniform(500, 25000), 2)
        db.execute("insert into customers values (?,?,?,?,?,?,?,?)",
                   (cid, "%s %s" % (first, last), city, country, email, since.isoformat(),
                    int(rnd.random() < 0.1), credit))
    for pid in range(1, 201):
        word = rnd.choice(PRODUCT_WORDS)
        weight = None if rnd.random() < 0.1 else round(rnd.uniform(0.05, 30), 3)
        added = start + datetime.timedelta(days=rnd.randrange(3000))
        db.execute("insert into products values (?,?,?,?,?,?,?,?)",
                   (pid, "SKU-%05d" % pid, "%s %s" % (word, rnd.choice("ABCDEFGH") + str(pid)),
                    rnd.choice(CATEGORIES), round(rnd.uniform(1.5, 450), 2), weight,
                    int(rnd.random() < 0.05), added.isoformat()))
    first_day = datetime.datetime(2023, 1, 1, 8, 0, 0)
    for oid in range(1, 3001):
        at = first_day + datetime.timedelta(minutes=rnd.randrange(2 * 365 * 24 * 60))
        shipped = None if rnd.random() < 0.08 else (at + datetime.timedelta(
            days=rnd.randrange(1, 9))).date().isoformat()
        note = rnd.choice(NOTES) if rnd.random() < 0.12 else None
        db.execute("insert into orders values (?,?,?,?,?,?,?,?)",
                   (oid, rnd.randrange(1, 501), rnd.randrange(1, 201), rnd.randrange(1, 12),
                    round(rnd.uniform(1.5, 450), 2), at.strftime("%Y-%m-%d %H:%M:%S"),
                    shipped, note))
    db.executescript("""
        create table orders_2023 as select * from orders where ordered_at < '2024-01-01';
        create table orders_2024 as select * from orders where ordered_at >= '2024-01-01';
        create view order_lines as
          select o.id as order_id, c.name as customer, c.country, p.name as product,
                 o.quantity, o.unit_price, o.quantity * o.unit_price as total,
                 o.ordered_at, o.shipped_on
          from orders o
          join customers c on c.id = o.customer_id
          join products p on p.id = o.product_id;
    """)
    db.commit()
    db.close()


def section(lines):
    return "[Unload]\r\n" + "".join("%s=%s\r\n" % pair for pair in lines)


def common_tail():
    return [("LoadRowsType", "All"), ("LoadRows", "0"), ("SkipRows", "0"),
            ("ErrorsToAllow", "50"), ("LogFile", "")]


def table_source(table):
    return [("Columns", ""), ("SelectedColumnNames", ""), ("MapColumns", "0"),
            ("SourceSchema", ""), ("ShowViews", "1"), ("SourceTable", table)]


def workbook_dest(path, sheet, record_limit, replace):
    return [("DestFile", path), ("Encoding", ""), ("SheetName", sheet), ("SaveType", "Replace"),
            ("RecordLimit", str(record_limit)), ("ReplaceExistFile", "-1" if replace else "0"),
            ("Fields", "")]


def write_sessions(out):
    sessions = os.path.join(out, "sessions")
    books = os.path.join(out, "workbooks")
    os.makedirs(sessions, exist_ok=True)
    query = ("select o.id, c.name as customer, p.name as product, o.quantity,{<br>}"
             "       o.unit_price, o.quantity * o.unit_price as total, o.ordered_at{<br>}"
             "from orders o{<br>}"
             "join customers c on c.id = o.customer_id{<br>}"
             "join products p on p.id = o.product_id{<br>}"
             "where o.quantity >= 8{<br>}"
             "order by o.id")
    files = {
        "customers.uld": [("ConvertType", "TableToExcel"), ("SourceType", "Table"),
                          ("DestType", "Excel"), ("SourceStoreType", "")]
        + table_source("customers")
        + workbook_dest(os.path.join(books, "customers.xlsx"), "Customers", 1048576, True)
        + common_tail(),
        "big_orders.ulq": [("ConvertType", "QueryToExcel"), ("SourceType", "Query"),
                           ("DestType", "Excel"), ("SourceStoreType", "")]
        + [("Columns", ""), ("SelectedColumnNames", ""), ("MapColumns", "0"), ("Sql", query)]
        + workbook_dest(os.path.join(books, "big_orders.xls"), "Big orders", 65536, True)
        + common_tail(),
        "orders_by_year.uls": [("ConvertType", "TableSetToExcel"), ("SourceType", "TableSet"),
                               ("DestType", "Excel"), ("SourceStoreType", "")]
        + [("SelectedItems", "orders_2023,orders_2024")]
        + table_source("orders_2023")
        + workbook_dest(os.path.join(books, "orders_by_year.xlsx"), "Orders", 1048576, True)
        + common_tail(),
        "all_tables.ula": [("ConvertType", "TableSetToExcelSet"), ("SourceType", "TableSet"),
                           ("DestType", "ExcelSet"), ("SourceStoreType", "")]
        + [("SourceSchema", ""), ("ShowViews", "1"),
           ("SelectedItems", "customers,products,orders,order_lines")]
        + [("DestFolder", os.path.join(books, "all_tables")), ("DestFile", ""),
           ("Encoding", ""), ("FileType", "Xlsx (Excel 2007)"), ("StoreType", "1 Table 1 File"),
           ("RecordLimit", "1048576")]
        + common_tail(),
    }
    for name, lines in files.items():
        with open(os.path.join(sessions, name), "w", encoding="utf-8", newline="") as f:
            f.write(section(lines))
    return [os.path.join(sessions, name) for name in files]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    database = os.path.join(out, "tarvelo_sample.db")
    build_database(database)
    for session in write_sessions(out):
        print(session)
    print(database)


if __name__ == "__main__":
    main()
