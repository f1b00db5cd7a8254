-- SQL Dravel round-trip fixture: a small dive-shop database.
-- Loaded into an in-memory SQLite database by roundtrip_test.cpp.
-- Contents on purpose: mixed-case column names, a table and columns whose
-- names hold a blank or a dot, NULLs in many columns, mixed-case text,
-- text with single quotes, and id columns that point to missing rows
-- (orders of customer 1099, an item of product 299, notes of order 5999)
-- so that outer joins have unmatched rows on both sides.

CREATE TABLE customers (
  CustNo INTEGER PRIMARY KEY,
  Company TEXT NOT NULL,
  Name TEXT,
  City TEXT,
  Country TEXT,
  Phone TEXT,
  Credit REAL
);

CREATE TABLE employees (
  EmpNo INTEGER PRIMARY KEY,
  FirstName TEXT,
  LastName TEXT,
  Title TEXT,
  ManagerNo INTEGER,
  Salary REAL,
  HireDate TEXT
);

CREATE TABLE products (
  ProdNo INTEGER PRIMARY KEY,
  Description TEXT,
  Category TEXT,
  "Unit Price" REAL,
  OnHand INTEGER
);

CREATE TABLE orders (
  OrderNo INTEGER PRIMARY KEY,
  CustNo INTEGER,
  EmpNo INTEGER,
  SaleDate TEXT,
  "ship.city" TEXT,
  Freight REAL,
  Status TEXT
);

CREATE TABLE order_items (
  OrderNo INTEGER NOT NULL,
  ItemNo INTEGER NOT NULL,
  ProdNo INTEGER,
  Qty INTEGER,
  Discount REAL,
  PRIMARY KEY (OrderNo, ItemNo)
);

CREATE TABLE "order notes" (
  NoteNo INTEGER PRIMARY KEY,
  OrderNo INTEGER,
  Author TEXT,
  "Note Text" TEXT
);

INSERT INTO customers VALUES (1001, 'Acme Supplies', 'Ann Smith', 'London', 'UK', '555-6530', 1294.24);
INSERT INTO customers VALUES (1002, 'Bob''s Bikes', 'Patrick O''Brien', 'london', 'UK', '555-3454', 1827.91);
INSERT INTO customers VALUES (1003, 'blue lagoon divers', 'maria garcia', 'LONDON', 'UK', '555-7042', 1673.28);
INSERT INTO customers VALUES (1004, 'CORAL REEF LTD', 'JOHN LEE', 'Paris', 'France', NULL, 1158.01);
INSERT INTO customers VALUES (1005, 'Deep Sea Co', 'Chen Wei', 'paris', 'France', '555-5985', NULL);
INSERT INTO customers VALUES (1006, 'Eel Express', 'Sara Jones', 'Berlin', 'Germany', '555-3035', 4322.41);
INSERT INTO customers VALUES (1007, 'Fathom Five', 'Liam D''Arcy', NULL, 'USA', '555-7669', 1790.63);
INSERT INTO customers VALUES (1008, 'Gull Point', 'Olga Petrova', 'St. John''s', 'Canada', '555-5906', 3414.35);
INSERT INTO customers VALUES (1009, 'Harbor Tours', 'Tom Brown', 'Oslo', 'Norway', NULL, 420.91);
INSERT INTO customers VALUES (1010, 'island dreams', 'anna smith', NULL, NULL, '555-3044', 155.09);
INSERT INTO customers VALUES (1011, 'Jetty Works', NULL, 'Madrid', 'Spain', '555-6352', 16.63);
INSERT INTO customers VALUES (1012, 'Kelp & Co', 'Kenji Sato', 'Lisbon', 'Portugal', '555-5912', 1505.49);
INSERT INTO customers VALUES (1013, 'Lagoon Life', 'Paul Martin', 'London', 'UK', '555-7800', 2003.0);
INSERT INTO customers VALUES (1014, 'MARINER''S MART', 'Eva Novak', NULL, NULL, NULL, NULL);
INSERT INTO customers VALUES (1015, 'Neptune Gear', 'Ivan Horvat', 'LONDON', 'UK', '555-8574', 3109.03);
INSERT INTO customers VALUES (1016, 'Ocean Outfitters', 'Lucy Grey', 'Paris', 'France', '555-7134', 2062.91);
INSERT INTO customers VALUES (1017, 'Pearl Trading', 'Omar Haddad', 'paris', 'France', '555-5040', 4279.23);
INSERT INTO customers VALUES (1018, 'quay side', 'Nina Rossi', 'Berlin', 'Germany', '555-1913', 4725.38);
INSERT INTO customers VALUES (1019, 'Reef Riders', 'Sean O''Neil', 'New York', 'USA', NULL, 2857.11);
INSERT INTO customers VALUES (1020, 'Sand Dollar', 'Zoe Clark', 'St. John''s', 'Canada', '555-7068', 1394.3);
INSERT INTO customers VALUES (1021, 'Tidal Traders', 'Mark Twain', NULL, 'USA', '555-4743', 4169.75);
INSERT INTO customers VALUES (1022, 'Undertow Inc', NULL, NULL, NULL, '555-9752', 755.41);
INSERT INTO customers VALUES (1023, 'Vortex Marine', 'Ana Silva', 'Madrid', 'Spain', '555-8022', NULL);
INSERT INTO customers VALUES (1024, 'Wave Crest', 'Hugo Weber', 'Lisbon', 'Portugal', NULL, 3432.52);
INSERT INTO customers VALUES (1025, 'Xiphias Ltd', 'Ines Costa', 'London', 'UK', '555-7162', 151.19);
INSERT INTO customers VALUES (1026, 'Yacht Club Shop', 'Raj Patel', 'london', 'UK', '555-9500', 2031.04);
INSERT INTO customers VALUES (1027, 'Zephyr Sails', 'Mia Wong', 'LONDON', 'UK', '555-2561', 3327.33);
INSERT INTO customers VALUES (1028, 'Anchor & Hope', 'Leo Fischer', NULL, NULL, '555-8230', 1655.79);
INSERT INTO customers VALUES (1029, 'bay watch', 'Ada King', 'paris', 'France', NULL, 4394.76);
INSERT INTO customers VALUES (1030, 'Coastline Corp', 'Bea Lopez', 'Berlin', 'Germany', '555-2908', 2823.05);

INSERT INTO employees VALUES (1, 'Grace', 'Hopper', 'President', NULL, 9800.0, '2001-03-01');
INSERT INTO employees VALUES (2, 'alan', 'turing', 'VP Sales', 1, 7200.5, '2003-07-15');
INSERT INTO employees VALUES (3, 'Ada', 'Lovelace', 'VP Operations', 1, 7100.0, '2002-11-20');
INSERT INTO employees VALUES (4, 'Brian', 'O''Connor', 'Sales Manager', 2, 5400.0, '2008-01-10');
INSERT INTO employees VALUES (5, 'Claire', 'DUBOIS', 'Sales Rep', 4, 3100.25, '2012-05-05');
INSERT INTO employees VALUES (6, 'dmitri', 'Ivanov', 'Sales Rep', 4, 2950.0, '2015-09-30');
INSERT INTO employees VALUES (7, 'Erin', 'Walsh', 'Sales Rep', 4, NULL, '2019-02-14');
INSERT INTO employees VALUES (8, 'Farid', 'Khan', 'Sales Rep', 2, 3300.0, '2011-06-01');
INSERT INTO employees VALUES (9, 'Gina', 'Russo', 'Clerk', 3, 2100.0, '2016-08-22');
INSERT INTO employees VALUES (10, 'Hank', 'Miller', 'Clerk', 3, 2150.75, NULL);
INSERT INTO employees VALUES (11, 'Iris', 'Tanaka', 'Warehouse Lead', 3, 2800.0, '2010-12-01');
INSERT INTO employees VALUES (12, 'Jack', 'o''hara', 'Warehouse', 11, 1900.0, '2020-01-06');
INSERT INTO employees VALUES (13, 'Kim', 'Park', 'Warehouse', 11, 1950.0, '2021-04-19');
INSERT INTO employees VALUES (14, 'Lena', 'Berg', 'Sales Rep', NULL, 3000.0, '2022-10-03');
INSERT INTO employees VALUES (15, 'Mo', 'Salah', 'Intern', 9, NULL, NULL);

INSERT INTO products VALUES (201, 'Dive Mask', 'Masks', 12.25, 87);
INSERT INTO products VALUES (202, 'dive fins', 'Fins', 5.0, 102);
INSERT INTO products VALUES (203, 'SNORKEL', 'Masks', 651.0, 85);
INSERT INTO products VALUES (204, 'Wet Suit', 'Suits', 35.0, 91);
INSERT INTO products VALUES (205, 'Dry Suit', 'Suits', 50.0, 89);
INSERT INTO products VALUES (206, 'Regulator', 'Regulators', 20.95, 66);
INSERT INTO products VALUES (207, 'Tank 12L', 'Tanks', 4.5, 42);
INSERT INTO products VALUES (208, 'tank 15l', 'Tanks', 250.49, 2);
INSERT INTO products VALUES (209, 'Dive Computer', 'Electronics', 20.95, 31);
INSERT INTO products VALUES (210, 'Compass', 'Electronics', 49.5, 47);
INSERT INTO products VALUES (211, 'Knife', 'Accessories', 250.49, 92);
INSERT INTO products VALUES (212, 'Torch', 'Accessories', 90.0, 89);
INSERT INTO products VALUES (213, 'Buoy', NULL, 4.5, 70);
INSERT INTO products VALUES (214, 'Weight Belt', 'Accessories', 12.75, NULL);
INSERT INTO products VALUES (215, 'Gloves', 'Accessories', 10.99, 95);
INSERT INTO products VALUES (216, 'Hood', 'Accessories', 35.0, 111);
INSERT INTO products VALUES (217, 'Boots', 'Accessories', 35.5, 1);
INSERT INTO products VALUES (218, 'Camera Housing', 'Electronics', 400.0, 93);
INSERT INTO products VALUES (219, 'O''Neill Vest', 'Suits', 120.0, 33);
INSERT INTO products VALUES (220, 'Logbook', 'Accessories', 399.5, 79);
INSERT INTO products VALUES (221, 'Reel', 'Accessories', 13.25, 11);
INSERT INTO products VALUES (222, 'Slate', 'Accessories', 19.95, NULL);
INSERT INTO products VALUES (223, 'Spare Strap', 'Accessories', NULL, 109);
INSERT INTO products VALUES (224, 'Defog', 'Accessories', 50.5, 44);
INSERT INTO products VALUES (225, 'Mesh Bag', NULL, 120.0, 59);

INSERT INTO orders VALUES (5001, 1013, 2, '2023-01-01', 'Paris', 43.1, 'open');
INSERT INTO orders VALUES (5002, 1016, 7, '2023-02-08', 'Oslo', 27.85, 'SHIPPED');
INSERT INTO orders VALUES (5003, 1020, 2, '2023-03-15', 'London', 105.83, 'Cancelled');
INSERT INTO orders VALUES (5004, 1025, 14, '2023-04-22', NULL, 101.06, 'Cancelled');
INSERT INTO orders VALUES (5005, 1003, 6, '2023-05-01', NULL, 133.48, 'Open');
INSERT INTO orders VALUES (5006, 1023, 5, '2023-06-08', 'London', NULL, 'SHIPPED');
INSERT INTO orders VALUES (5007, 1023, 4, '2023-07-15', 'berlin', 32.53, 'open');
INSERT INTO orders VALUES (5008, 1099, 6, '2023-08-22', 'Paris', 52.0, 'SHIPPED');
INSERT INTO orders VALUES (5009, 1014, 14, '2023-09-01', 'St. John''s', 11.91, 'Open');
INSERT INTO orders VALUES (5010, 1014, 7, '2023-10-08', 'madrid', 80.98, NULL);
INSERT INTO orders VALUES (5011, 1010, NULL, '2023-11-15', 'St. John''s', 117.78, 'Shipped');
INSERT INTO orders VALUES (5012, 1023, 7, '2023-12-22', 'berlin', 127.24, 'Open');
INSERT INTO orders VALUES (5013, 1029, 5, '2023-01-01', 'St. John''s', 77.15, 'open');
INSERT INTO orders VALUES (5014, 1024, 6, '2023-02-08', 'Oslo', 55.74, 'open');
INSERT INTO orders VALUES (5015, 1025, 6, '2023-03-15', 'madrid', 111.58, 'open');
INSERT INTO orders VALUES (5016, NULL, 2, '2023-04-22', NULL, 118.0, 'open');
INSERT INTO orders VALUES (5017, 1011, 7, '2023-05-01', NULL, 139.77, 'open');
INSERT INTO orders VALUES (5018, 1017, 6, '2023-06-08', 'Oslo', 78.99, 'Closed');
INSERT INTO orders VALUES (5019, 1002, 14, '2023-07-15', 'Paris', NULL, 'Shipped');
INSERT INTO orders VALUES (5020, 1006, 7, '2023-08-22', 'London', 4.7, 'Closed');
INSERT INTO orders VALUES (5021, 1009, 2, '2023-09-01', 'Oslo', 98.25, 'open');
INSERT INTO orders VALUES (5022, 1026, NULL, '2023-10-08', 'London', 108.66, NULL);
INSERT INTO orders VALUES (5023, 1015, 5, '2023-11-15', 'berlin', 27.52, 'SHIPPED');
INSERT INTO orders VALUES (5024, 1099, 14, '2023-12-22', 'Oslo', 6.32, NULL);
INSERT INTO orders VALUES (5025, 1006, 7, '2023-01-01', 'Paris', 1.06, 'Cancelled');
INSERT INTO orders VALUES (5026, 1011, 4, '2023-02-08', 'St. John''s', 15.82, 'Cancelled');
INSERT INTO orders VALUES (5027, 1025, 5, '2023-03-15', 'madrid', 55.59, 'SHIPPED');
INSERT INTO orders VALUES (5028, 1025, 5, '2023-04-22', NULL, 32.68, 'Shipped');
INSERT INTO orders VALUES (5029, 1019, 5, '2023-05-01', 'berlin', 92.16, 'Open');
INSERT INTO orders VALUES (5030, 1016, 14, '2023-06-08', NULL, 60.05, 'Open');
INSERT INTO orders VALUES (5031, 1022, 8, '2023-07-15', 'NEW YORK', 97.23, 'Shipped');
INSERT INTO orders VALUES (5032, 1024, 6, '2023-08-22', 'St. John''s', NULL, 'Cancelled');
INSERT INTO orders VALUES (5033, 1010, NULL, '2023-09-01', 'St. John''s', 25.01, 'Closed');
INSERT INTO orders VALUES (5034, 1027, 6, '2023-10-08', 'madrid', 87.28, 'Cancelled');
INSERT INTO orders VALUES (5035, 1030, 5, '2023-11-15', NULL, 126.35, NULL);
INSERT INTO orders VALUES (5036, 1023, 7, '2023-12-22', 'St. John''s', 1.52, NULL);
INSERT INTO orders VALUES (5037, 1019, 2, '2023-01-01', 'Paris', 130.01, 'Open');
INSERT INTO orders VALUES (5038, 1006, 14, '2023-02-08', 'London', 103.8, 'Closed');
INSERT INTO orders VALUES (5039, 1014, 8, '2023-03-15', 'London', 140.52, 'Cancelled');
INSERT INTO orders VALUES (5040, 1030, 5, '2023-04-22', 'Oslo', 92.33, 'Closed');
INSERT INTO orders VALUES (5041, 1009, 8, '2023-05-01', 'St. John''s', 13.62, 'Open');
INSERT INTO orders VALUES (5042, 1099, 2, '2023-06-08', 'madrid', 7.26, 'Cancelled');
INSERT INTO orders VALUES (5043, 1012, 4, '2023-07-15', 'NEW YORK', 110.33, 'Shipped');
INSERT INTO orders VALUES (5044, 1011, NULL, '2023-08-22', 'berlin', 96.8, 'Shipped');
INSERT INTO orders VALUES (5045, 1025, 5, '2023-09-01', 'Paris', NULL, 'Cancelled');
INSERT INTO orders VALUES (5046, 1013, 6, '2023-10-08', NULL, 76.68, 'Shipped');
INSERT INTO orders VALUES (5047, 1027, 2, '2023-11-15', 'madrid', 128.55, 'SHIPPED');
INSERT INTO orders VALUES (5048, 1016, 7, '2023-12-22', 'Paris', 86.22, 'Shipped');
INSERT INTO orders VALUES (5049, 1019, 14, '2023-01-01', 'London', 52.53, NULL);
INSERT INTO orders VALUES (5050, 1015, 5, '2023-02-08', NULL, 52.0, 'Closed');
INSERT INTO orders VALUES (5051, NULL, 7, '2023-03-15', NULL, 23.33, NULL);
INSERT INTO orders VALUES (5052, 1006, 6, '2023-04-22', 'madrid', 83.14, 'Cancelled');
INSERT INTO orders VALUES (5053, 1024, 4, '2023-05-01', 'madrid', 52.62, 'open');
INSERT INTO orders VALUES (5054, 1023, 4, '2023-06-08', 'madrid', 20.23, 'SHIPPED');
INSERT INTO orders VALUES (5055, 1023, NULL, '2023-07-15', 'London', 100.56, 'open');
INSERT INTO orders VALUES (5056, 1024, 7, '2023-08-22', 'London', 137.91, 'Cancelled');
INSERT INTO orders VALUES (5057, 1022, 8, '2023-09-01', 'madrid', 5.62, NULL);
INSERT INTO orders VALUES (5058, 1024, 2, '2023-10-08', 'Paris', NULL, NULL);
INSERT INTO orders VALUES (5059, 1024, 14, '2023-11-15', 'NEW YORK', 38.21, 'Open');
INSERT INTO orders VALUES (5060, 1022, 6, '2023-12-22', 'madrid', 131.9, 'SHIPPED');

INSERT INTO order_items VALUES (5001, 1, 218, 20, 0.0);
INSERT INTO order_items VALUES (5001, 2, 207, 2, 0.0);
INSERT INTO order_items VALUES (5001, 3, 204, 12, 0.05);
INSERT INTO order_items VALUES (5002, 1, 219, 3, 0.1);
INSERT INTO order_items VALUES (5002, 2, 211, 1, 0.0);
INSERT INTO order_items VALUES (5002, 3, 218, 10, NULL);
INSERT INTO order_items VALUES (5003, 1, 218, 1, NULL);
INSERT INTO order_items VALUES (5003, 2, 211, 5, 0.0);
INSERT INTO order_items VALUES (5004, 1, 215, 10, 0.0);
INSERT INTO order_items VALUES (5004, 2, 217, 1, 0.1);
INSERT INTO order_items VALUES (5005, 1, 215, 10, 0.0);
INSERT INTO order_items VALUES (5005, 2, 207, 5, 0.1);
INSERT INTO order_items VALUES (5006, 1, 205, 1, 0.0);
INSERT INTO order_items VALUES (5006, 2, 213, 20, 0.05);
INSERT INTO order_items VALUES (5007, 1, 211, 1, 0.0);
INSERT INTO order_items VALUES (5007, 2, 202, 20, 0.15);
INSERT INTO order_items VALUES (5007, 3, 201, 12, 0.15);
INSERT INTO order_items VALUES (5007, 4, 218, 1, NULL);
INSERT INTO order_items VALUES (5008, 1, 202, 10, 0.0);
INSERT INTO order_items VALUES (5008, 2, 214, 12, 0.0);
INSERT INTO order_items VALUES (5008, 3, 201, 20, 0.0);
INSERT INTO order_items VALUES (5008, 4, 215, 3, 0.0);
INSERT INTO order_items VALUES (5009, 1, 208, 1, NULL);
INSERT INTO order_items VALUES (5009, 2, 205, 10, 0.0);
INSERT INTO order_items VALUES (5009, 3, 207, 20, 0.05);
INSERT INTO order_items VALUES (5011, 1, 202, 10, 0.05);
INSERT INTO order_items VALUES (5011, 2, 214, 1, 0.0);
INSERT INTO order_items VALUES (5011, 3, 207, 12, NULL);
INSERT INTO order_items VALUES (5011, 4, 204, 1, 0.15);
INSERT INTO order_items VALUES (5012, 1, 215, 20, 0.0);
INSERT INTO order_items VALUES (5012, 2, 212, 5, 0.1);
INSERT INTO order_items VALUES (5012, 3, 203, 5, 0.05);
INSERT INTO order_items VALUES (5012, 4, 204, 1, 0.0);
INSERT INTO order_items VALUES (5013, 1, 212, 3, 0.15);
INSERT INTO order_items VALUES (5013, 2, 206, 10, 0.05);
INSERT INTO order_items VALUES (5014, 1, 211, 12, 0.1);
INSERT INTO order_items VALUES (5015, 1, 203, 10, NULL);
INSERT INTO order_items VALUES (5016, 1, 213, 12, 0.05);
INSERT INTO order_items VALUES (5017, 1, 211, 3, 0.0);
INSERT INTO order_items VALUES (5017, 2, 201, 10, 0.1);
INSERT INTO order_items VALUES (5017, 3, 216, 3, 0.0);
INSERT INTO order_items VALUES (5017, 4, 210, 1, 0.1);
INSERT INTO order_items VALUES (5018, 1, 212, 3, 0.0);
INSERT INTO order_items VALUES (5019, 1, 205, 10, NULL);
INSERT INTO order_items VALUES (5019, 2, 202, 3, 0.0);
INSERT INTO order_items VALUES (5019, 3, 212, 1, 0.1);
INSERT INTO order_items VALUES (5020, 1, 299, 5, 0.1);
INSERT INTO order_items VALUES (5021, 1, 209, 5, 0.1);
INSERT INTO order_items VALUES (5021, 2, 215, 10, 0.1);
INSERT INTO order_items VALUES (5021, 3, 208, 3, 0.1);
INSERT INTO order_items VALUES (5022, 1, 218, 1, 0.05);
INSERT INTO order_items VALUES (5022, 2, 211, 2, 0.0);
INSERT INTO order_items VALUES (5022, 3, 210, 3, 0.1);
INSERT INTO order_items VALUES (5022, 4, 201, 20, 0.1);
INSERT INTO order_items VALUES (5023, 1, 211, 20, 0.1);
INSERT INTO order_items VALUES (5023, 2, 215, 10, 0.05);
INSERT INTO order_items VALUES (5024, 1, 207, 12, 0.1);
INSERT INTO order_items VALUES (5024, 2, 204, 20, 0.0);
INSERT INTO order_items VALUES (5024, 3, 205, 3, 0.0);
INSERT INTO order_items VALUES (5025, 1, 205, 5, 0.05);
INSERT INTO order_items VALUES (5025, 2, 209, 2, 0.0);
INSERT INTO order_items VALUES (5025, 3, 214, 1, 0.15);
INSERT INTO order_items VALUES (5026, 1, 208, 12, 0.0);
INSERT INTO order_items VALUES (5026, 2, 220, 10, 0.0);
INSERT INTO order_items VALUES (5026, 3, 206, 3, 0.15);
INSERT INTO order_items VALUES (5026, 4, 210, 20, 0.0);
INSERT INTO order_items VALUES (5027, 1, 203, 1, 0.0);
INSERT INTO order_items VALUES (5027, 2, 217, 10, 0.0);
INSERT INTO order_items VALUES (5027, 3, 217, 10, NULL);
INSERT INTO order_items VALUES (5028, 1, 214, 1, NULL);
INSERT INTO order_items VALUES (5028, 2, 208, 10, 0.15);
INSERT INTO order_items VALUES (5028, 3, 206, 5, 0.15);
INSERT INTO order_items VALUES (5028, 4, 205, 12, NULL);
INSERT INTO order_items VALUES (5029, 1, 202, 10, 0.0);
INSERT INTO order_items VALUES (5030, 1, 216, 10, 0.05);
INSERT INTO order_items VALUES (5030, 2, 210, 3, NULL);
INSERT INTO order_items VALUES (5031, 1, 204, 5, 0.15);
INSERT INTO order_items VALUES (5032, 1, 216, 2, 0.0);
INSERT INTO order_items VALUES (5034, 1, 201, 10, 0.0);
INSERT INTO order_items VALUES (5034, 2, 216, 5, 0.1);
INSERT INTO order_items VALUES (5034, 3, 211, 2, 0.0);
INSERT INTO order_items VALUES (5035, 1, 204, 2, 0.0);
INSERT INTO order_items VALUES (5036, 1, 219, 1, 0.15);
INSERT INTO order_items VALUES (5036, 2, 204, 1, 0.05);
INSERT INTO order_items VALUES (5036, 3, 204, 1, 0.15);
INSERT INTO order_items VALUES (5037, 1, 211, 2, 0.0);
INSERT INTO order_items VALUES (5037, 2, 216, 2, 0.0);
INSERT INTO order_items VALUES (5037, 3, 211, 1, 0.15);
INSERT INTO order_items VALUES (5037, 4, 212, 20, 0.0);
INSERT INTO order_items VALUES (5038, 1, 214, 1, 0.0);
INSERT INTO order_items VALUES (5039, 1, 215, 1, 0.05);
INSERT INTO order_items VALUES (5039, 2, 214, 1, 0.0);
INSERT INTO order_items VALUES (5040, 1, 212, 1, 0.0);
INSERT INTO order_items VALUES (5040, 2, 201, 2, 0.15);
INSERT INTO order_items VALUES (5040, 3, 205, 2, NULL);
INSERT INTO order_items VALUES (5041, 1, 219, 3, NULL);
INSERT INTO order_items VALUES (5042, 1, 209, 12, 0.05);
INSERT INTO order_items VALUES (5042, 2, 204, 5, NULL);
INSERT INTO order_items VALUES (5042, 3, 218, 5, 0.05);
INSERT INTO order_items VALUES (5043, 1, 202, 3, 0.0);
INSERT INTO order_items VALUES (5043, 2, 218, 2, 0.05);
INSERT INTO order_items VALUES (5043, 3, 212, 3, 0.15);
INSERT INTO order_items VALUES (5043, 4, 218, 10, 0.0);
INSERT INTO order_items VALUES (5044, 1, 217, 20, 0.15);
INSERT INTO order_items VALUES (5044, 2, 204, 12, 0.0);
INSERT INTO order_items VALUES (5044, 3, 215, 1, NULL);
INSERT INTO order_items VALUES (5045, 1, 203, 2, 0.05);
INSERT INTO order_items VALUES (5045, 2, 211, 5, 0.0);
INSERT INTO order_items VALUES (5046, 1, 203, 1, 0.0);
INSERT INTO order_items VALUES (5046, 2, 218, 1, 0.05);
INSERT INTO order_items VALUES (5046, 3, 220, 1, NULL);
INSERT INTO order_items VALUES (5047, 1, 216, 2, 0.1);
INSERT INTO order_items VALUES (5047, 2, 213, 2, 0.05);
INSERT INTO order_items VALUES (5048, 1, 210, 5, 0.1);
INSERT INTO order_items VALUES (5049, 1, 219, 2, NULL);
INSERT INTO order_items VALUES (5049, 2, 208, 20, 0.0);
INSERT INTO order_items VALUES (5049, 3, 219, 20, NULL);
INSERT INTO order_items VALUES (5049, 4, 214, 10, NULL);
INSERT INTO order_items VALUES (5050, 1, 214, 10, 0.0);
INSERT INTO order_items VALUES (5050, 2, 202, 2, 0.1);
INSERT INTO order_items VALUES (5050, 3, 203, 5, 0.0);
INSERT INTO order_items VALUES (5051, 1, 218, 10, 0.0);
INSERT INTO order_items VALUES (5051, 2, 206, 2, 0.0);
INSERT INTO order_items VALUES (5051, 3, 207, 5, 0.05);
INSERT INTO order_items VALUES (5052, 1, 205, 1, 0.1);
INSERT INTO order_items VALUES (5052, 2, 217, 10, 0.05);
INSERT INTO order_items VALUES (5052, 3, 205, 2, 0.1);
INSERT INTO order_items VALUES (5053, 1, 208, 2, NULL);
INSERT INTO order_items VALUES (5054, 1, 210, 1, 0.15);
INSERT INTO order_items VALUES (5055, 1, 209, 3, 0.0);
INSERT INTO order_items VALUES (5056, 1, 218, 1, 0.0);
INSERT INTO order_items VALUES (5056, 2, 214, 2, NULL);
INSERT INTO order_items VALUES (5057, 1, 207, 1, 0.15);
INSERT INTO order_items VALUES (5057, 2, 211, 12, NULL);
INSERT INTO order_items VALUES (5057, 3, 216, 10, 0.0);
INSERT INTO order_items VALUES (5057, 4, 210, 2, 0.1);
INSERT INTO order_items VALUES (5058, 1, 213, 20, NULL);
INSERT INTO order_items VALUES (5058, 2, 218, 20, 0.0);
INSERT INTO order_items VALUES (5059, 1, 211, 20, 0.1);
INSERT INTO order_items VALUES (5060, 1, 201, 1, NULL);
INSERT INTO order_items VALUES (5060, 2, 218, 10, 0.1);
INSERT INTO order_items VALUES (5060, 3, 212, 10, 0.0);

INSERT INTO "order notes" VALUES (1, 5013, 'Grace', 'Call before delivery');
INSERT INTO "order notes" VALUES (2, 5003, 'alan', 'customer is O''Brien''s cousin');
INSERT INTO "order notes" VALUES (3, 5046, 'Brian', 'FRAGILE');
INSERT INTO "order notes" VALUES (4, 5999, 'CLAIRE', 'Leave at door');
INSERT INTO "order notes" VALUES (5, 5052, NULL, NULL);
INSERT INTO "order notes" VALUES (6, 5022, 'Farid', 'Paid in advance');
INSERT INTO "order notes" VALUES (7, 5059, 'Grace', 'paid in advance');
INSERT INTO "order notes" VALUES (8, 5027, 'alan', 'Gift wrap');
INSERT INTO "order notes" VALUES (9, 5012, 'Brian', 'Rush order');
INSERT INTO "order notes" VALUES (10, 5019, 'CLAIRE', 'Back-ordered item');
INSERT INTO "order notes" VALUES (11, 5001, NULL, 'Call before delivery');
INSERT INTO "order notes" VALUES (12, 5021, 'Farid', 'customer is O''Brien''s cousin');
INSERT INTO "order notes" VALUES (13, 5057, 'Grace', 'FRAGILE');
INSERT INTO "order notes" VALUES (14, 5025, 'alan', 'Leave at door');
INSERT INTO "order notes" VALUES (15, 5023, 'Brian', NULL);
INSERT INTO "order notes" VALUES (16, 5049, 'CLAIRE', 'Paid in advance');
INSERT INTO "order notes" VALUES (17, 5025, NULL, 'paid in advance');
INSERT INTO "order notes" VALUES (18, 5999, 'Farid', 'Gift wrap');
INSERT INTO "order notes" VALUES (19, 5012, 'Grace', 'Rush order');
INSERT INTO "order notes" VALUES (20, 5031, 'alan', 'Back-ordered item');
INSERT INTO "order notes" VALUES (21, 5034, 'Brian', 'Call before delivery');
INSERT INTO "order notes" VALUES (22, 5023, 'CLAIRE', 'customer is O''Brien''s cousin');
INSERT INTO "order notes" VALUES (23, 5047, NULL, 'FRAGILE');
INSERT INTO "order notes" VALUES (24, 5023, 'Farid', 'Leave at door');
INSERT INTO "order notes" VALUES (25, 5012, 'Grace', NULL);

