#!/usr/bin/env python3
"""Writes demo/sample/sample.sql, the script the demo builds its sample database from.

The script is plain SQL that both SQLite and PostgreSQL run unchanged: CREATE TABLE with
foreign keys, then INSERT statements with literal rows. The rows come from a fixed seed, so
running this again gives the same file.
"""
import random
import sys

rng = random.Random(1958)
out = []
w = out.append


def q(s):
    return "NULL" if s is None else "'" + s.replace("'", "''") + "'"


w("-- The demo's sample database: customers, their orders and order items, parts, vendors,")
w("-- employees and notes on orders. Runs unchanged on SQLite and PostgreSQL.")
w("""CREATE TABLE vendors (
  VendorNo INTEGER PRIMARY KEY,
  VendorName VARCHAR(30) NOT NULL,
  City VARCHAR(20),
  Country VARCHAR(20),
  Phone VARCHAR(15),
  Preferred BOOLEAN
);""")
w("""CREATE TABLE parts (
  PartNo INTEGER PRIMARY KEY,
  VendorNo INTEGER REFERENCES vendors (VendorNo),
  Description VARCHAR(30) NOT NULL,
  OnHand INTEGER,
  OnOrder INTEGER,
  Cost NUMERIC(10, 2),
  ListPrice NUMERIC(10, 2)
);""")
w("""CREATE TABLE customer (
  CustNo INTEGER PRIMARY KEY,
  Company VARCHAR(30) NOT NULL,
  Addr1 VARCHAR(30),
  City VARCHAR(20),
  State VARCHAR(20),
  Country VARCHAR(20),
  Phone VARCHAR(15),
  Contact VARCHAR(20)
);""")
w("""CREATE TABLE employee (
  EmpNo INTEGER PRIMARY KEY,
  LastName VARCHAR(20) NOT NULL,
  FirstName VARCHAR(15) NOT NULL,
  PhoneExt VARCHAR(4),
  HireDate DATE,
  Salary NUMERIC(10, 2)
);""")
w("""CREATE TABLE orders (
  OrderNo INTEGER PRIMARY KEY,
  CustNo INTEGER NOT NULL REFERENCES customer (CustNo),
  EmpNo INTEGER REFERENCES employee (EmpNo),
  SaleDate DATE,
  ShipDate DATE,
  ShipVia VARCHAR(7),
  AmountPaid NUMERIC(10, 2),
  ItemsTotal NUMERIC(10, 2)
);""")
w("""CREATE TABLE items (
  OrderNo INTEGER NOT NULL REFERENCES orders (OrderNo),
  ItemNo INTEGER NOT NULL,
  PartNo INTEGER NOT NULL REFERENCES parts (PartNo),
  Qty INTEGER,
  Discount NUMERIC(5, 2),
  PRIMARY KEY (OrderNo, ItemNo)
);""")
w("""CREATE TABLE "order notes" (
  NoteNo INTEGER PRIMARY KEY,
  OrderNo INTEGER NOT NULL REFERENCES orders (OrderNo),
  Note VARCHAR(80)
);""")
w("CREATE VIEW big_orders AS SELECT OrderNo, CustNo, ItemsTotal FROM orders WHERE ItemsTotal > 5000;")

countries = ["US", "Canada", "Bahamas", "Fiji", "Belize", "Jamaica", "Greece", "Sweden"]
cities = ["Kapaa", "Freeport", "Nassau", "Suva", "Belize City", "Kingston", "Athens", "Malmo",
          "Christiansted", "St. Thomas", None]
words = ["Dive", "Reef", "Sub", "Scuba", "Ocean", "Coral", "Blue", "Island", "Marine", "Aqua"]
kinds = ["Shop", "Centre", "Adventures", "Supplies", "Club", "Divers", "Sports", "Co."]

vendors = []
for i in range(1, 21):
    no = 2000 + i * 7
    vendors.append(no)
    name = f"{rng.choice(words)} {rng.choice(kinds)} {i}"
    pref = rng.choice(["TRUE", "FALSE", "NULL"])
    w(f"INSERT INTO vendors VALUES ({no}, {q(name)}, {q(rng.choice(cities))}, "
      f"{q(rng.choice(countries))}, {q('555-%04d' % rng.randint(0, 9999))}, {pref});")

gear = ["Regulator", "Fins", "Mask", "Snorkel", "Wet Suit", "BCD", "Tank", "Dive Computer",
        "Knife", "Light", "Compass", "Gloves", "Boots", "Hood", "Weight Belt"]
parts = []
for i in range(1, 61):
    no = 1000 + i * 13
    parts.append(no)
    desc = f"{rng.choice(gear)} {chr(65 + i % 26)}{i}"
    cost = rng.randint(500, 90000) / 100
    onorder = rng.choice(["0", str(rng.randint(1, 50)), "NULL"])
    w(f"INSERT INTO parts VALUES ({no}, {rng.choice(vendors)}, {q(desc)}, {rng.randint(0, 400)}, "
      f"{onorder}, {cost:.2f}, {cost * 1.6:.2f});")

customers = []
contacts = ["Erica Norman", "George Weathers", "Phyllis Spooner", "Joe Bailey", "Chris Thomas",
            "Ernest Barratt", "Russell Christopher", "Paul Gardner", "Susan Wong", "Joyce Marsh",
            "Sam Witherspoon", "Theresa Kunec", "Donald Reiss", "Greg Phillips", "Louise Franks",
            "Frank Paniagua", "Anne O'Brien"]
for i in range(1, 56):
    no = 1200 + i * 21
    customers.append(no)
    company = f"{rng.choice(words)} {rng.choice(kinds)}"
    if i == 7:
        company = "O'Malley's Dive Shop"
    state = rng.choice(["HI", "FL", "CA", None])
    contact = rng.choice(contacts) if i % 9 else None
    w(f"INSERT INTO customer VALUES ({no}, {q(company)}, {q('%d Ocean Drive' % rng.randint(1, 999))}, "
      f"{q(rng.choice(cities))}, {q(state)}, {q(rng.choice(countries))}, "
      f"{q('808-555-%04d' % rng.randint(0, 9999))}, {q(contact)});")

first = ["Robert", "Bruce", "Kim", "Leslie", "Phil", "K.J.", "Terri", "Stewart", "Katherine", "Chris"]
last = ["Nelson", "Young", "Lambert", "Johnson", "Forest", "Weston", "Lee", "Hall", "Young", "Papadopoulos"]
employees = []
for i in range(1, 31):
    no = i * 3
    employees.append(no)
    hire = f"{rng.randint(1988, 2024)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
    ext = q(str(rng.randint(100, 999))) if i % 7 else "NULL"
    w(f"INSERT INTO employee VALUES ({no}, {q(rng.choice(last))}, {q(rng.choice(first))}, {ext}, "
      f"{q(hire)}, {rng.randint(2000000, 9900000) / 100:.2f});")

vias = ["UPS", "DHL", "FedEx", "Emery", "US Mail", None]
note_no = 0
for i in range(1, 1001):
    no = 1000 + i
    y, m, d = rng.randint(2019, 2025), rng.randint(1, 12), rng.randint(1, 28)
    sale = f"{y}-{m:02d}-{d:02d}"
    ship = f"{y}-{m:02d}-{min(28, d + rng.randint(0, 9)):02d}" if i % 11 else None
    emp = rng.choice(employees) if i % 13 else None
    items = []
    total = 0.0
    for item_no in range(1, rng.randint(1, 5) + 1):
        part = rng.choice(parts)
        qty = rng.randint(1, 12)
        disc = rng.choice([0, 0, 0, 5, 10, 15])
        price = (part % 997) * 1.37 + 10
        total += qty * price * (100 - disc) / 100
        items.append((item_no, part, qty, disc))
    paid = total if i % 4 else total * rng.choice([0, 0.5])
    emp_text = "NULL" if emp is None else str(emp)
    w(f"INSERT INTO orders VALUES ({no}, {rng.choice(customers)}, {emp_text}, {q(sale)}, {q(ship)}, "
      f"{q(rng.choice(vias))}, {paid:.2f}, {total:.2f});")
    for item_no, part, qty, disc in items:
        w(f"INSERT INTO items VALUES ({no}, {item_no}, {part}, {qty}, {disc:.2f});")
    if i % 17 == 0:
        note_no += 1
        note = rng.choice(["Gift wrap", "Call before delivery", "Leave at the dock", "Customer's own boat"])
        w(f"INSERT INTO \"order notes\" VALUES ({note_no}, {no}, "
          f"{q(note)});")

with open(sys.argv[1] if len(sys.argv) > 1 else "demo/sample/sample.sql", "w", encoding="utf-8") as f:
    f.write("\n".join(out) + "\n")
