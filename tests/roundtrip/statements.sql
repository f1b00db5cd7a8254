-- SQL Dravel round-trip corpus: SELECT statements the designer must hold.
-- One statement per line. Blank lines and lines starting with -- are comments.
-- Each statement runs on the fixture (fixture.sql); roundtrip_test.cpp parses
-- it, regenerates it and checks that the regenerated text gives the same rows
-- and regenerates to the same bytes.

-- Select list: star, columns, aliases, alias.*
SELECT * FROM customers
SELECT * FROM "order notes"
SELECT CustNo, Company, City FROM customers
SELECT Name FROM customers c
SELECT c.Name FROM customers c
SELECT customers.Name, customers.City FROM customers
SELECT Name, c.City FROM customers AS c WHERE c.CustNo < 1010
SELECT c.* FROM customers c WHERE c.Country = 'UK'
SELECT c.*, o.OrderNo FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo
SELECT o.OrderNo, i.* FROM orders o INNER JOIN order_items i ON o.OrderNo = i.OrderNo WHERE o.Status = 'Open'
SELECT Company AS Firm, City AS Town FROM customers
SELECT Company Firm, City Town FROM customers WHERE Country = 'France'
SELECT Company AS "Company Name", Phone AS "Phone.No" FROM customers
SELECT ProdNo, "Unit Price" FROM products
SELECT p.Description, p."Unit Price" AS Price FROM products p WHERE p."Unit Price" > 100
SELECT OrderNo, "ship.city" FROM orders
SELECT o.OrderNo, o."ship.city" AS ShipCity FROM orders o WHERE o."ship.city" IS NOT NULL
SELECT NoteNo, "Note Text" FROM "order notes"
SELECT n.NoteNo, n."Note Text", n.Author FROM "order notes" n WHERE n.Author IS NULL
SELECT "order notes".NoteNo, "order notes"."Note Text" FROM "order notes"
SELECT "CustNo", "Company" FROM "customers" WHERE "City" = 'London'
SELECT custno, COMPANY, city FROM Customers
SELECT CustNo, Company FROM customers;
SELECT EmpNo, FirstName, LastName FROM employees ;
SELECT * FROM employees WHERE ManagerNo IS NOT NULL ORDER BY EmpNo DESC
SELECT * FROM orders o INNER JOIN customers c ON o.CustNo = c.CustNo
SELECT c.*, o.* FROM customers c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo WHERE c.City = 'Berlin'
SELECT OrderNo AS "Order", Status AS "Group" FROM orders WHERE OrderNo < 5010
SELECT  CustNo,	Company   FROM	customers   WHERE  City =  'Paris'

-- Constants and NULL in the select list
SELECT CustNo, 'customer' FROM customers
SELECT CustNo, 'it''s' AS Remark, 42 AS Answer, 2.5 AS Half FROM customers WHERE CustNo < 1004
SELECT NULL, Company FROM customers WHERE CustNo > 1025
SELECT OrderNo, -1 AS Sign FROM orders WHERE OrderNo < 5005
SELECT CustNo, 'say "hi"' AS Quoted, '' AS Empty, '--' AS Dashes FROM customers WHERE CustNo < 1004
SELECT CustNo, ';' AS Semicolon, '+' AS Plus FROM customers WHERE City <> ';' AND City <> '*' AND CustNo < 1004

-- Arithmetic columns
SELECT OrderNo, ItemNo, Qty * 2 FROM order_items
SELECT OrderNo, ItemNo, Qty + 1 AS NextQty FROM order_items WHERE OrderNo < 5010
SELECT OrderNo, ItemNo, (Qty + 1) * 2 AS Doubled FROM order_items
SELECT OrderNo, ItemNo, Qty + 1 * 2 FROM order_items
SELECT OrderNo, ItemNo, Qty - 2 - 1 AS A, Qty - (2 - 1) AS B FROM order_items
SELECT OrderNo, ItemNo, 120 / Qty / 2 AS A, 120 / (Qty / 2) AS B FROM order_items
SELECT OrderNo, ItemNo, Qty * (1 - Discount) AS Net FROM order_items WHERE Discount IS NOT NULL
SELECT ProdNo, "Unit Price" * 1.2 AS Gross, "Unit Price" * OnHand AS Stock FROM products
SELECT EmpNo, Salary * 12 + 500 AS Yearly, (Salary + 500) * 12 AS Yearly2 FROM employees
SELECT EmpNo, -1 * Salary FROM employees WHERE Salary IS NOT NULL
SELECT i.OrderNo, i.ItemNo, i.Qty * p."Unit Price" AS Amount FROM order_items i INNER JOIN products p ON i.ProdNo = p.ProdNo
SELECT OrderNo, Freight / 2 + 1, Freight / (2 + 1) FROM orders WHERE Freight > 50
SELECT ProdNo, OnHand - OnHand / 2 * 2 AS Odd FROM products
SELECT OrderNo, ItemNo, Qty / 2.0 AS Half, Qty / 2 AS IntHalf FROM order_items

-- Function calls
SELECT CustNo, upper(Company), lower(City) FROM customers
SELECT CustNo, UPPER(Company) AS U, LOWER(Company) AS L FROM customers
SELECT CustNo, length(Company) AS Len FROM customers
SELECT CustNo, coalesce(City, Country, 'unknown') AS Place FROM customers
SELECT CustNo, ifnull(Phone, 'none') AS Phone FROM customers
SELECT ProdNo, round("Unit Price") AS R0, round("Unit Price", 1) AS R1 FROM products
SELECT EmpNo, abs(Salary - 3000) AS Gap FROM employees
SELECT CustNo, substr(Company, 1, 3) AS Short FROM customers
SELECT CustNo, upper(substr(Company, 1, 3)) AS Code FROM customers
SELECT CustNo, length(trim(Name)) AS L, replace(Name, 'a', 'A') AS R FROM customers
SELECT EmpNo, nullif(Title, 'Sales Rep') AS OtherTitle FROM employees
SELECT OrderNo, max(Freight, 50) AS AtLeast50, min(Freight, 50) AS AtMost50 FROM orders
SELECT CustNo, coalesce(upper(City), 'N/A') AS City FROM customers WHERE CustNo BETWEEN 1005 AND 1015
SELECT CustNo, instr(lower(Company), 'o') AS Pos FROM customers
SELECT OrderNo, ItemNo, round(Qty * (1 - coalesce(Discount, 0)), 2) AS NetQty FROM order_items

-- WHERE: comparison operators
SELECT CustNo, Company FROM customers WHERE City = 'London'
SELECT CustNo, Company FROM customers WHERE City <> 'London'
SELECT CustNo, Credit FROM customers WHERE Credit < 1000
SELECT CustNo, Credit FROM customers WHERE Credit > 3000
SELECT CustNo, Credit FROM customers WHERE Credit <= 1294.24
SELECT CustNo, Credit FROM customers WHERE Credit >= 4169.75
SELECT CustNo, Company FROM customers WHERE Company < 'M'
SELECT OrderNo, SaleDate FROM orders WHERE SaleDate >= '2023-06-01'
SELECT CustNo FROM customers WHERE 1000 < Credit
SELECT CustNo FROM customers WHERE 'London' = City
SELECT OrderNo, Freight FROM orders WHERE Freight > -1
SELECT c.CustNo, c.Name, c.Company FROM customers c WHERE c.Name > c.Company
SELECT EmpNo, ManagerNo FROM employees WHERE ManagerNo < EmpNo
SELECT OrderNo, ItemNo FROM order_items WHERE Qty * 2 > 10
SELECT OrderNo, ItemNo FROM order_items WHERE (Qty + 1) * 2 >= 12
SELECT ProdNo FROM products WHERE "Unit Price" * OnHand >= 5000
SELECT CustNo FROM customers WHERE upper(City) = 'LONDON'
SELECT CustNo FROM customers WHERE length(Company) > 12
SELECT CustNo FROM customers WHERE coalesce(Phone, 'none') = 'none'
SELECT CustNo, Name FROM customers WHERE Name = 'Patrick O''Brien'
SELECT EmpNo, LastName FROM employees WHERE LastName = 'o''hara'
SELECT CustNo FROM customers WHERE City = NULL
SELECT OrderNo, ItemNo FROM order_items WHERE Qty * 2 > ItemNo + 5
SELECT OrderNo, ItemNo FROM order_items WHERE (Qty) > 5
SELECT CustNo FROM customers WHERE ((((City = 'London'))))
SELECT CustNo FROM customers WHERE Company <> '--' AND coalesce(Phone, '') = ''
SELECT CustNo, Company FROM customers WHERE instr(Company, '''') > 0
SELECT OrderNo FROM orders WHERE Freight BETWEEN OrderNo - 5000 AND OrderNo - 4950

-- WHERE: LIKE / NOT LIKE
SELECT CustNo, Company FROM customers WHERE Company LIKE 'B%'
SELECT CustNo, Company FROM customers WHERE Company NOT LIKE '%e%'
SELECT CustNo, City FROM customers WHERE City LIKE '_ondon'
SELECT CustNo, Company FROM customers WHERE Company LIKE '%''s%'
SELECT CustNo, Name FROM customers WHERE Name LIKE '%O''%'
SELECT ProdNo, Description FROM products WHERE upper(Description) LIKE 'DIVE%'
SELECT NoteNo FROM "order notes" WHERE "Note Text" NOT LIKE 'paid%'
SELECT OrderNo FROM orders WHERE "ship.city" like 'berlin'
SELECT CustNo FROM customers WHERE Company Like 'c%' Or Company Not Like '% %'
SELECT CustNo FROM customers WHERE NOT Company LIKE 'B%'
SELECT CustNo FROM customers WHERE upper(Company) LIKE upper('%s')

-- WHERE: IN / NOT IN
SELECT CustNo, City FROM customers WHERE City IN ('London', 'Paris')
SELECT CustNo, City FROM customers WHERE City NOT IN ('London', 'Paris', 'Berlin')
SELECT OrderNo, CustNo FROM orders WHERE CustNo IN (1001, 1005, 1099)
SELECT OrderNo, CustNo FROM orders WHERE CustNo NOT IN (1001, 1005, 1099)
SELECT OrderNo FROM orders WHERE OrderNo IN (5001)
SELECT EmpNo, LastName FROM employees WHERE LastName IN ('O''Connor', 'o''hara', 'Khan')
SELECT OrderNo, ItemNo FROM order_items WHERE Discount IN (0.05, 0.15)
SELECT EmpNo FROM employees WHERE ManagerNo IN (-1, 0, 1)
SELECT OrderNo, Status FROM orders WHERE upper(Status) in ('OPEN', 'CLOSED')
SELECT CustNo FROM customers WHERE NOT City IN ('London', 'Paris')

-- WHERE: BETWEEN / NOT BETWEEN
SELECT OrderNo, Freight FROM orders WHERE Freight BETWEEN 20 AND 60
SELECT OrderNo, Freight FROM orders WHERE Freight NOT BETWEEN 20 AND 100
SELECT OrderNo, SaleDate FROM orders WHERE SaleDate BETWEEN '2023-03-01' AND '2023-06-30'
SELECT OrderNo, Freight FROM orders WHERE Freight BETWEEN 10 AND 50 AND Status = 'open'
SELECT OrderNo, Freight FROM orders WHERE Status = 'open' AND Freight BETWEEN 10 AND 50 OR Freight NOT BETWEEN 1 AND 140
SELECT OrderNo, ItemNo FROM order_items WHERE Qty * 2 BETWEEN 4 AND 20
SELECT CustNo, Company FROM customers WHERE Company between 'C' and 'M'
SELECT OrderNo FROM orders WHERE NOT Freight BETWEEN 20 AND 100

-- WHERE: IS NULL / IS NOT NULL
SELECT CustNo, Company FROM customers WHERE City IS NULL
SELECT CustNo, Company FROM customers WHERE Phone IS NOT NULL AND Credit IS NULL
SELECT EmpNo FROM employees WHERE ManagerNo is null
SELECT OrderNo FROM orders WHERE EmpNo Is Not Null And Status Is Null

-- WHERE: AND / OR / NOT and their precedence
SELECT CustNo FROM customers WHERE City = 'London' OR City = 'Paris' AND Credit > 2000
SELECT CustNo FROM customers WHERE (City = 'London' OR City = 'Paris') AND Credit > 2000
SELECT CustNo FROM customers WHERE City = 'London' AND Credit > 2000 OR City = 'Paris'
SELECT CustNo FROM customers WHERE City = 'London' AND (Credit > 2000 OR City = 'Paris')
SELECT OrderNo FROM orders WHERE Status = 'open' AND Freight > 50 OR Status = 'Closed' AND Freight < 50
SELECT OrderNo FROM orders WHERE (Status = 'open' OR Status = 'Open') AND (Freight < 30 OR Freight > 120)
SELECT OrderNo FROM orders WHERE Status = 'open' OR Status = 'Open' AND Freight < 30 OR Freight > 120
SELECT CustNo FROM customers WHERE NOT City = 'London'
SELECT CustNo FROM customers WHERE NOT (City = 'London' OR City = 'Paris')
SELECT CustNo FROM customers WHERE NOT City = 'London' AND NOT City = 'Paris'
SELECT CustNo FROM customers WHERE NOT (Credit > 1000 AND Credit < 3000) OR City IS NULL
SELECT OrderNo FROM orders WHERE CustNo = 1023 AND (Status = 'Open' OR (Freight > 100 AND NOT Status = 'Cancelled'))
SELECT OrderNo FROM orders WHERE ((CustNo = 1023 OR CustNo = 1006) AND (EmpNo = 7 OR EmpNo = 5)) OR OrderNo = 5001
SELECT EmpNo FROM employees where not (Title like 'Sales%' or Title like 'VP%') and Salary > 2000
SELECT EmpNo FROM employees WHERE Salary > 3000 and not ManagerNo = 2 or HireDate is null
SELECT OrderNo FROM orders WHERE NOT (NOT (Status = 'open'))
SELECT ProdNo FROM products WHERE Category = 'Suits' OR Category = 'Masks' OR Category = 'Fins' AND OnHand > 90
SELECT ProdNo FROM products WHERE Category = 'Accessories' AND OnHand > 50 AND "Unit Price" < 40 OR ProdNo = 201

-- Aggregates
SELECT COUNT(*) FROM customers
SELECT COUNT(City), COUNT(DISTINCT City), COUNT(DISTINCT upper(City)) FROM customers
SELECT SUM(Qty), MIN(Qty), MAX(Qty), AVG(Qty) FROM order_items
SELECT SUM(Freight) AS Total, AVG(Freight) AS Mean FROM orders
SELECT MIN(SaleDate), MAX(SaleDate) FROM orders WHERE Status IS NOT NULL
SELECT MAX(length(Company)) AS Longest FROM customers
SELECT SUM(Qty * 2), SUM(Qty) * 2 FROM order_items
SELECT MAX(Salary) - MIN(Salary) AS Spread FROM employees
SELECT COUNT(*) FROM orders o INNER JOIN customers c ON o.CustNo = c.CustNo WHERE c.Country = 'UK'
select count(*), sum(Credit) from customers where Country = 'France'

-- GROUP BY
SELECT City, COUNT(*) FROM customers GROUP BY City
SELECT Country, COUNT(*) AS Customers, SUM(Credit) AS Credit FROM customers GROUP BY Country
SELECT Country, City, COUNT(*) FROM customers GROUP BY Country, City
SELECT Country, City, COUNT(*) FROM customers GROUP BY City, Country
SELECT c.City, COUNT(*) FROM customers c GROUP BY City
SELECT City, COUNT(*) FROM customers c GROUP BY c.City
SELECT Category, MIN("Unit Price"), MAX("Unit Price"), AVG("Unit Price") FROM products GROUP BY Category
SELECT Status, COUNT(*), COUNT(EmpNo), SUM(Freight) FROM orders GROUP BY Status
SELECT EmpNo, COUNT(DISTINCT CustNo) AS Customers FROM orders GROUP BY EmpNo
SELECT OrderNo, SUM(Qty) AS Items, MAX(Discount) FROM order_items GROUP BY OrderNo
SELECT "ship.city", COUNT(*) FROM orders GROUP BY "ship.city"
SELECT o."ship.city", AVG(o.Freight) FROM orders o GROUP BY o."ship.city"
SELECT Title, MAX(Salary) - MIN(Salary) AS Spread, COUNT(*) FROM employees GROUP BY Title
SELECT c.Country, SUM(i.Qty * p."Unit Price") AS Revenue FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo INNER JOIN order_items i ON o.OrderNo = i.OrderNo INNER JOIN products p ON i.ProdNo = p.ProdNo GROUP BY c.Country
SELECT c.Company, COUNT(o.OrderNo) FROM customers c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo GROUP BY c.Company
SELECT e.LastName, COUNT(*) AS Orders, SUM(o.Freight) FROM employees e INNER JOIN orders o ON e.EmpNo = o.EmpNo GROUP BY e.LastName
SELECT Author, COUNT(*) FROM "order notes" GROUP BY Author
SELECT customers.City, COUNT(*) FROM customers GROUP BY customers.City
Select Category, Count(*) From products Group By Category

-- HAVING
SELECT City, COUNT(*) FROM customers GROUP BY City HAVING COUNT(*) > 1
SELECT Country, SUM(Credit) FROM customers GROUP BY Country HAVING SUM(Credit) > 5000 AND COUNT(*) >= 3
SELECT OrderNo, SUM(Qty) FROM order_items GROUP BY OrderNo HAVING SUM(Qty) >= 20 OR MAX(Qty) = 1
SELECT OrderNo, COUNT(*) FROM order_items GROUP BY OrderNo HAVING COUNT(*) > 1 AND SUM(Qty) < 20 OR MAX(Qty) = 20
SELECT OrderNo, COUNT(*) FROM order_items GROUP BY OrderNo HAVING COUNT(*) > 1 AND (SUM(Qty) < 20 OR MAX(Qty) = 20)
SELECT Category, AVG("Unit Price") FROM products GROUP BY Category HAVING AVG("Unit Price") BETWEEN 30 AND 200
SELECT Category, COUNT(*) FROM products GROUP BY Category HAVING Category IS NOT NULL AND NOT COUNT(*) = 1
SELECT Status, COUNT(*) FROM orders GROUP BY Status HAVING Status IN ('open', 'Open', 'Closed')
SELECT Status, COUNT(*) FROM orders GROUP BY Status HAVING Status LIKE 'c%'
SELECT COUNT(*) FROM orders HAVING COUNT(*) > 1
SELECT SUM(Qty) FROM order_items HAVING SUM(Qty) > 100000
SELECT MAX(Freight) FROM orders WHERE Status = 'open' HAVING MIN(Freight) < 50
SELECT e.Title, COUNT(*) FROM employees e INNER JOIN orders o ON e.EmpNo = o.EmpNo WHERE o.Freight > 10 GROUP BY e.Title HAVING COUNT(*) >= 5
select City, count(*) from customers group by City having count(*) > 1

-- DISTINCT
SELECT DISTINCT City FROM customers
SELECT DISTINCT Country, City FROM customers WHERE Country IS NOT NULL
SELECT DISTINCT upper(City) AS City FROM customers
select distinct Status from orders
SELECT DISTINCT c.Country, o.Status FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo
SELECT DISTINCT Category FROM products ORDER BY Category
SELECT DISTINCT p.Category, i.Qty FROM products p INNER JOIN order_items i ON p.ProdNo = i.ProdNo WHERE i.Qty > 5

-- ORDER BY
SELECT CustNo, Company FROM customers ORDER BY CustNo
SELECT CustNo, Company FROM customers ORDER BY CustNo DESC
SELECT CustNo, Company FROM customers ORDER BY Company ASC
SELECT Company, CustNo FROM customers ORDER BY City, CustNo DESC
SELECT CustNo, Credit FROM customers ORDER BY Credit DESC, CustNo
SELECT Company AS Firm, CustNo FROM customers ORDER BY Firm
SELECT CustNo, City, Company FROM customers ORDER BY 2 DESC, 1
SELECT CustNo, City FROM customers ORDER BY 2, 1 DESC
SELECT c.CustNo, c.Company FROM customers c ORDER BY c.Company DESC
SELECT ProdNo, "Unit Price" FROM products ORDER BY "Unit Price" DESC, ProdNo
SELECT OrderNo, "ship.city" FROM orders ORDER BY "ship.city", OrderNo
SELECT City, COUNT(*) AS Cnt FROM customers GROUP BY City ORDER BY Cnt DESC, City
SELECT City, COUNT(*) FROM customers GROUP BY City ORDER BY 2 DESC, 1
SELECT Company AS "Company Name" FROM customers ORDER BY "Company Name" DESC
SELECT EmpNo, LastName FROM employees order by LastName desc, EmpNo asc
SELECT City FROM customers ORDER BY City
SELECT o.OrderNo, c.Company FROM orders o INNER JOIN customers c ON o.CustNo = c.CustNo ORDER BY c.Company, o.OrderNo DESC
SELECT OrderNo, Qty * 2 AS Twice FROM order_items WHERE ItemNo = 1 ORDER BY Twice DESC, OrderNo
SELECT Company AS City FROM customers ORDER BY City
SELECT c.Company FROM customers c ORDER BY c.City, c.Company
SELECT Company, City FROM customers ORDER BY City
SELECT OrderNo, Status FROM orders ORDER BY Status DESC
SELECT Company FROM customers ORDER BY Country, City DESC
SELECT i.OrderNo, p.Category FROM order_items i INNER JOIN products p ON i.ProdNo = p.ProdNo WHERE i.Qty >= 10 ORDER BY p.Category

-- Joins: INNER
SELECT c.Company, o.OrderNo FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo
SELECT c.Company, o.OrderNo FROM customers c INNER JOIN orders o ON (c.CustNo = o.CustNo)
SELECT c.Company, o.OrderNo FROM customers AS c INNER JOIN orders AS o ON o.CustNo = c.CustNo
SELECT customers.Company, orders.OrderNo FROM customers INNER JOIN orders ON customers.CustNo = orders.CustNo
SELECT Company, OrderNo, SaleDate FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo WHERE Company LIKE '%a%'
SELECT c.Company, o.OrderNo, e.LastName FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo INNER JOIN employees e ON o.EmpNo = e.EmpNo
SELECT o.OrderNo, i.ItemNo, p.Description, i.Qty FROM orders o INNER JOIN order_items i ON o.OrderNo = i.OrderNo INNER JOIN products p ON i.ProdNo = p.ProdNo WHERE p.Category = 'Suits'
SELECT c.Company, n."Note Text" FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo INNER JOIN "order notes" n ON o.OrderNo = n.OrderNo
SELECT o.OrderNo, "order notes"."Note Text" FROM orders o INNER JOIN "order notes" ON o.OrderNo = "order notes".OrderNo
SELECT e.LastName, m.LastName AS Manager FROM employees e INNER JOIN employees m ON e.ManagerNo = m.EmpNo
SELECT e.EmpNo, m.EmpNo FROM employees e INNER JOIN employees m ON e.Salary < m.Salary WHERE m.EmpNo = 4
SELECT e.EmpNo, m.EmpNo FROM employees e INNER JOIN employees m ON e.HireDate > m.HireDate WHERE m.EmpNo = 8
SELECT p.ProdNo, q.ProdNo FROM products p INNER JOIN products q ON p.Category <> q.Category WHERE p.ProdNo = 201
SELECT p.ProdNo, q.ProdNo FROM products p INNER JOIN products q ON p."Unit Price" <= q."Unit Price" WHERE q.ProdNo = 206
SELECT p.ProdNo, q.ProdNo FROM products p INNER JOIN products q ON p.OnHand >= q.OnHand WHERE q.ProdNo = 212
SELECT o.OrderNo, c.City FROM orders o INNER JOIN customers c ON o."ship.city" = c.City
select c.Company, o.OrderNo from customers c inner join orders o on c.CustNo = o.CustNo where o.Freight > 100
Select c.Company, o.OrderNo From customers c Inner Join orders o On c.CustNo = o.CustNo Order By o.OrderNo

-- Joins: LEFT / RIGHT / FULL OUTER
SELECT c.CustNo, c.Company, o.OrderNo FROM customers c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo
SELECT c.CustNo, o.OrderNo FROM customers c LEFT JOIN orders o ON c.CustNo = o.CustNo WHERE o.OrderNo IS NULL
SELECT o.OrderNo, i.ItemNo FROM orders o LEFT JOIN order_items i ON (o.OrderNo = i.OrderNo) WHERE i.ItemNo IS NULL
SELECT e.LastName, m.LastName FROM employees e LEFT OUTER JOIN employees m ON e.ManagerNo = m.EmpNo
SELECT o.OrderNo, c.Company, e.LastName FROM orders o LEFT OUTER JOIN customers c ON o.CustNo = c.CustNo LEFT OUTER JOIN employees e ON o.EmpNo = e.EmpNo
SELECT i.OrderNo, i.ItemNo, p.ProdNo, p.Description FROM order_items i RIGHT OUTER JOIN products p ON i.ProdNo = p.ProdNo
SELECT p.ProdNo, i.OrderNo FROM order_items i RIGHT JOIN products p ON i.ProdNo = p.ProdNo WHERE i.OrderNo IS NULL
SELECT o.OrderNo, c.CustNo, c.Company FROM orders o RIGHT OUTER JOIN customers c ON o.CustNo = c.CustNo WHERE c.City = 'Berlin'
SELECT o.OrderNo, o.CustNo, c.CustNo, c.Company FROM orders o FULL OUTER JOIN customers c ON o.CustNo = c.CustNo
SELECT o.OrderNo, c.CustNo FROM orders o FULL JOIN customers c ON o.CustNo = c.CustNo WHERE o.OrderNo IS NULL OR c.CustNo IS NULL
SELECT n.NoteNo, o.OrderNo FROM "order notes" n FULL OUTER JOIN orders o ON n.OrderNo = o.OrderNo WHERE n.NoteNo IS NULL OR o.OrderNo IS NULL OR o.OrderNo < 5010
SELECT o.OrderNo, c.Company, e.LastName FROM orders o LEFT JOIN customers c ON o.CustNo = c.CustNo RIGHT JOIN employees e ON o.EmpNo = e.EmpNo
SELECT c.Company, o.OrderNo, i.ItemNo FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo LEFT OUTER JOIN order_items i ON o.OrderNo = i.OrderNo
SELECT p.Description, i.Qty FROM products p LEFT OUTER JOIN order_items i ON p.ProdNo = i.ProdNo WHERE p.Category IS NULL
SELECT c.Company, COUNT(o.OrderNo) AS Orders FROM customers c LEFT JOIN orders o ON c.CustNo = o.CustNo GROUP BY c.Company HAVING COUNT(o.OrderNo) = 0
select o.OrderNo, c.Company from orders o left outer join customers c on o.CustNo = c.CustNo where c.Company is null
SELECT c.Company, o.OrderNo FROM customers c LEFT OUTER JOIN orders o ON o.CustNo = c.CustNo WHERE c.CustNo > 1025
SELECT c.CustNo, o.OrderNo, e.EmpNo FROM customers c FULL OUTER JOIN orders o ON c.CustNo = o.CustNo FULL OUTER JOIN employees e ON o.EmpNo = e.EmpNo
SELECT p.ProdNo, q.ProdNo FROM products p LEFT OUTER JOIN products q ON p."Unit Price" > q."Unit Price" WHERE p.Category = 'Masks'

-- Several tables in FROM, with and without aliases
SELECT c.Company, o.OrderNo FROM customers c, orders o WHERE c.CustNo = o.CustNo
SELECT o.OrderNo, customers.Company FROM orders o, customers WHERE o.CustNo = customers.CustNo
SELECT customers.Company, orders.OrderNo FROM customers, orders WHERE customers.CustNo = orders.CustNo AND orders.Freight > 100
SELECT c.Company, o.OrderNo, e.LastName FROM customers c, orders o, employees e WHERE c.CustNo = o.CustNo AND o.EmpNo = e.EmpNo AND e.Title = 'Sales Rep'
SELECT c.Company, o.OrderNo, e.LastName FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo, employees e WHERE o.EmpNo = e.EmpNo
SELECT Company, LastName FROM customers c, employees e WHERE c.CustNo = 1002 AND e.EmpNo < 4
SELECT e.LastName, p.Description FROM employees e, products p WHERE e.EmpNo = 1 AND p."Unit Price" > 200
SELECT e.LastName, m.LastName FROM employees e, employees m WHERE e.ManagerNo = m.EmpNo
SELECT c.Company, o.OrderNo, e.LastName, m.LastName FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo, employees e LEFT OUTER JOIN employees m ON e.ManagerNo = m.EmpNo WHERE o.EmpNo = e.EmpNo
SELECT COUNT(*) FROM customers c, orders o WHERE c.CustNo = o.CustNo OR o.CustNo IS NULL
SELECT c.Country, COUNT(*) FROM customers c, orders o WHERE c.CustNo = o.CustNo GROUP BY c.Country HAVING COUNT(*) > 3 ORDER BY 2 DESC, 1

-- Letter case of keywords
select CustNo, Company from customers where City = 'Paris' order by CustNo
SELECT CustNo FROM customers WHERE City = 'paris' AND Country = 'France'
sElEcT CustNo FrOm customers wHeRe City iN ('Oslo', 'Lisbon') oR City iS nUlL
Select Distinct Country From customers Where Country Is Not Null Order By Country Desc
select c.Company AS Firm, o.OrderNo as Ord from customers c left outer join orders o on c.CustNo = o.CustNo where not o.Freight between 10 and 90

-- Everything together
SELECT c.Country, e.LastName, COUNT(*) AS Orders, SUM(i.Qty) AS Qty, AVG(o.Freight) AS Freight FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo INNER JOIN employees e ON o.EmpNo = e.EmpNo LEFT OUTER JOIN order_items i ON o.OrderNo = i.OrderNo WHERE c.Country IS NOT NULL AND (o.Status LIKE 'o%' OR o.Status IS NULL) GROUP BY c.Country, e.LastName HAVING COUNT(*) >= 2 ORDER BY 3 DESC, c.Country, e.LastName
SELECT DISTINCT upper(c.City) AS Town, p.Category FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo INNER JOIN order_items i ON o.OrderNo = i.OrderNo INNER JOIN products p ON i.ProdNo = p.ProdNo WHERE p.Category IN ('Suits', 'Masks') AND NOT c.City IS NULL ORDER BY Town, p.Category
SELECT p.Category, COUNT(DISTINCT o.CustNo) AS Buyers, MAX(i.Qty * p."Unit Price") AS Biggest FROM products p INNER JOIN order_items i ON p.ProdNo = i.ProdNo INNER JOIN orders o ON i.OrderNo = o.OrderNo WHERE o.SaleDate BETWEEN '2023-01-01' AND '2023-06-30' GROUP BY p.Category ORDER BY Buyers DESC, p.Category;

-- A statement's own grouping, none included, where it differs from the one its columns imply
SELECT sum(CustNo), Company FROM customers
SELECT Company, count(*), max(Credit) FROM customers
SELECT count(*), City FROM customers HAVING count(*) > 1
SELECT City, count(*) FROM customers GROUP BY City, Country
SELECT City, Country, count(*) FROM customers GROUP BY Country
SELECT count(*) FROM customers GROUP BY City
SELECT City FROM customers GROUP BY City
SELECT c.City, count(*) FROM customers c GROUP BY City
SELECT City, count(*) FROM customers GROUP BY 1
SELECT upper(max(City)), Country FROM customers GROUP BY Country
SELECT Country, upper(max(City)) FROM customers
SELECT o.CustNo, c.City, sum(o.Freight) FROM orders o INNER JOIN customers c ON o.CustNo = c.CustNo GROUP BY o.CustNo

-- MIN and MAX of two arguments or more compare their arguments: no aggregates
SELECT min(Credit, 100), City FROM customers
SELECT City, max(Credit, 1500, 1600) FROM customers
SELECT City, max(max(Credit), 0) FROM customers
SELECT max(Credit) + min(Credit, 5), City FROM customers GROUP BY City
SELECT City, min(Credit), max(Credit, 1500) FROM customers GROUP BY City ORDER BY City
SELECT City, min(Credit, 1500) AS Low FROM customers ORDER BY Low, City
SELECT City FROM customers GROUP BY City HAVING max(count(*), 1) > 1
SELECT City, count(*) FROM customers GROUP BY City HAVING min(count(*), 2) = 2
SELECT CustNo, min(Credit, 1500) * 2 FROM customers WHERE min(Credit, 1500) < 1400

-- A table under its own name and under aliases, in every clause
SELECT customers.City FROM orders INNER JOIN customers ON orders.CustNo = customers.CustNo, customers c2 WHERE c2.CustNo = 1001
SELECT 1 FROM orders INNER JOIN customers ON orders.CustNo = customers.CustNo INNER JOIN customers c2 ON orders.CustNo = c2.CustNo
SELECT orders.City FROM employees e INNER JOIN customers orders ON e.EmpNo < orders.CustNo INNER JOIN orders i ON orders.CustNo = i.CustNo WHERE e.EmpNo < 3
SELECT orders.City FROM employees e INNER JOIN customers orders ON e.EmpNo < orders.CustNo INNER JOIN orders i ON orders.CustNo = i.CustNo INNER JOIN customers c ON i.CustNo = c.CustNo WHERE e.EmpNo < 3 ORDER BY orders.City
SELECT orders.City, i.OrderNo FROM orders o2 INNER JOIN customers orders ON o2.CustNo = orders.CustNo INNER JOIN orders i ON orders.CustNo = i.CustNo
SELECT orders.City, orders.Company, i.Freight FROM orders o2 INNER JOIN customers orders ON o2.CustNo = orders.CustNo INNER JOIN orders i ON i.CustNo = orders.CustNo WHERE orders.Credit > 1000 ORDER BY orders.City, i.Freight
SELECT customers.Freight, orders.Company FROM orders customers INNER JOIN customers orders ON customers.CustNo = orders.CustNo
SELECT customers.Freight, orders.Company FROM orders customers INNER JOIN customers orders ON customers.CustNo = orders.CustNo WHERE orders.CustNo > 1010 ORDER BY customers.Freight DESC, orders.Company
SELECT orders.Company, count(*) FROM orders customers INNER JOIN customers orders ON customers.CustNo = orders.CustNo GROUP BY orders.Company HAVING count(customers.OrderNo) > 1
SELECT customers.City, c.City FROM customers INNER JOIN customers c ON customers.City = c.City WHERE customers.CustNo < c.CustNo
SELECT a.Company, b.Company, c.Company FROM customers a INNER JOIN customers b ON a.Country = b.Country INNER JOIN customers c ON b.City = c.City WHERE a.CustNo < 1004
SELECT x.Company FROM customers x INNER JOIN customers y ON x.CustNo < y.CustNo INNER JOIN customers z ON y.CustNo < z.CustNo INNER JOIN customers ON z.CustNo = customers.CustNo WHERE customers.CustNo < 1006
SELECT customers.Company FROM customers c2 INNER JOIN customers ON c2.CustNo = customers.CustNo, customers c3 WHERE c3.CustNo = customers.CustNo + 2 ORDER BY customers.Company
SELECT c.City, c2.City FROM customers c INNER JOIN customers c2 ON c.CustNo < c2.CustNo WHERE c.CustNo < 1004 AND c2.CustNo < 1006
SELECT e.LastName, m.LastName FROM employees e LEFT OUTER JOIN employees m ON e.ManagerNo = m.EmpNo ORDER BY e.LastName
SELECT employees.LastName, boss.LastName, top.LastName FROM employees LEFT OUTER JOIN employees boss ON employees.ManagerNo = boss.EmpNo LEFT OUTER JOIN employees top ON boss.ManagerNo = top.EmpNo
SELECT employees.Status, customers.City FROM orders employees, customers WHERE employees.CustNo = customers.CustNo
SELECT customers.Company, customers.City FROM customers customers WHERE customers.CustNo < 1005
SELECT c.City, count(c2.CustNo) FROM customers c INNER JOIN customers c2 ON c.City = c2.City GROUP BY c.City

-- Output names: equal to the column's name, and beside the names made up for other columns
SELECT c.City City FROM customers c, products ORDER BY City
SELECT c.City AS City, o.OrderNo FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo ORDER BY City, o.OrderNo
SELECT c.Credit AS Credit, p.OnHand FROM customers c, products p WHERE p.ProdNo < 203 ORDER BY Credit, p.OnHand
SELECT Freight * 2, OrderNo AS FIELD_1 FROM orders ORDER BY FIELD_1
SELECT Freight * 2, OrderNo AS field_1 FROM orders ORDER BY field_1
SELECT Freight * 2 AS FIELD_2, Freight * 3 FROM orders ORDER BY FIELD_2
SELECT Freight * 2, Freight * 3, OrderNo AS FIELD_2 FROM orders ORDER BY FIELD_2 DESC
SELECT 1, 2, OrderNo AS FIELD_1 FROM orders ORDER BY FIELD_1
SELECT Credit * 1, CustNo AS FIELD_1 FROM customers ORDER BY FIELD_1
SELECT Company AS Company, City AS Company FROM customers ORDER BY Company
SELECT sum(Freight), CustNo AS FIELD_1 FROM orders GROUP BY CustNo ORDER BY FIELD_1

-- Joins with every comparison, the joined table on either side
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo = o.CustNo
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.CustNo <> c.CustNo WHERE c.CustNo < 1003
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo <> o.CustNo WHERE c.CustNo < 1003
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.CustNo < c.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo < o.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.CustNo > c.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo > o.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.CustNo <= c.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo <= o.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.CustNo >= c.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON c.CustNo >= o.CustNo WHERE c.CustNo < 1010
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.CustNo >= o.CustNo
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON o.CustNo <= c.CustNo
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.CustNo > o.CustNo
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.Credit < o.Freight
SELECT o.OrderNo, i.ItemNo FROM orders o INNER JOIN order_items i ON i.OrderNo >= o.OrderNo WHERE o.OrderNo > 5055

-- Comments and a final semicolon are blank space
SELECT CustNo /* the key */, Company FROM customers -- every customer
SELECT CustNo FROM customers WHERE City = '-- not a comment' OR City = '/* nor this */';
SELECT City AS Company, Company AS City FROM customers ORDER BY City, Company
SELECT upper(City) AS Country, Country AS City FROM customers ORDER BY Country, City
SELECT Company AS City, City FROM customers ORDER BY City DESC, Company
SELECT c.City, count(*) FROM customers c, orders o WHERE c.CustNo = o.CustNo GROUP BY City

-- Joins with further conditions after AND: a second comparison between the same two tables,
-- a self-join, and conditions that close a circle of three tables
SELECT c.Company, o.OrderNo FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo AND o.Freight > c.Credit
SELECT c.Company, o.OrderNo FROM customers c INNER JOIN orders o ON (c.CustNo = o.CustNo) AND (c.Credit <= o.Freight)
SELECT m.LastName, w.LastName FROM employees m INNER JOIN employees w ON m.EmpNo = w.ManagerNo AND w.Salary < m.Salary
SELECT e.LastName, o.OrderNo, c.Company FROM employees e INNER JOIN orders o ON e.EmpNo = o.EmpNo INNER JOIN customers c ON o.CustNo = c.CustNo AND c.CustNo >= e.EmpNo
SELECT o.OrderNo, i.ItemNo, p.Description FROM orders o INNER JOIN order_items i ON o.OrderNo = i.OrderNo INNER JOIN products p ON i.ProdNo = p.ProdNo AND p.OnHand > i.Qty
SELECT c.Company, o.OrderNo FROM customers c LEFT OUTER JOIN orders o ON c.CustNo = o.CustNo AND o.Freight > c.Credit

-- Joins as they are written by hand: JOIN alone, CROSS JOIN, conditions in and out of
-- parentheses, != and ==, a chain of inner joins whose conditions stand in the last ON
SELECT c.Company, o.OrderNo FROM customers c JOIN orders o ON c.CustNo = o.CustNo
SELECT o.OrderNo, i.ItemNo FROM orders o LEFT JOIN order_items i ON o.OrderNo = i.OrderNo JOIN products p ON i.ProdNo = p.ProdNo
SELECT * FROM customers c JOIN orders o ON o.CustNo = c.CustNo WHERE c.City = 'Berlin'
SELECT e.LastName, c.Company FROM employees e CROSS JOIN customers c WHERE c.CustNo < 1003 AND e.EmpNo < 3
SELECT * FROM employees e CROSS JOIN customers c WHERE c.CustNo < 1003 AND e.EmpNo < 3
SELECT e.LastName FROM employees e INNER JOIN orders o ON e.EmpNo = o.EmpNo INNER JOIN customers c ON o.CustNo = c.CustNo AND o.EmpNo = e.EmpNo
SELECT o.OrderNo, i.ItemNo FROM orders o JOIN order_items i ON (o.OrderNo = i.OrderNo AND o.EmpNo != i.ItemNo)
SELECT o.OrderNo, i.ItemNo FROM orders o JOIN order_items i ON ((o.OrderNo = i.OrderNo) AND (o.EmpNo <> i.ItemNo))
SELECT o.OrderNo, c.Company FROM orders o LEFT JOIN customers c ON o.CustNo == c.CustNo
SELECT o.OrderNo, i.ItemNo, p.Description FROM orders o JOIN order_items i JOIN products p ON o.OrderNo = i.OrderNo AND i.ProdNo = p.ProdNo
SELECT o.OrderNo, p.Description FROM orders o INNER JOIN order_items i INNER JOIN products p ON i.ProdNo = p.ProdNo AND (o.OrderNo = i.OrderNo)
SELECT * FROM orders o JOIN order_items i JOIN products p ON o.OrderNo = i.OrderNo AND i.ProdNo = p.ProdNo WHERE p.ProdNo < 203
SELECT o.OrderNo, e.LastName FROM orders o JOIN employees e WHERE o.EmpNo = e.EmpNo
SELECT o.OrderNo, c.Company, e.LastName FROM orders o JOIN customers c ON c.CustNo = o.CustNo JOIN employees e ON e.EmpNo = o.EmpNo AND e.EmpNo <> c.CustNo

-- LIMIT and OFFSET, SQLite's LIMIT m, n, SELECT ALL
SELECT CustNo, Company FROM customers ORDER BY CustNo LIMIT 5
SELECT CustNo, Company FROM customers ORDER BY CustNo LIMIT 5 OFFSET 2
SELECT CustNo, Company FROM customers ORDER BY CustNo DESC LIMIT 2, 5
SELECT ALL City, CustNo FROM customers WHERE Country = 'UK' ORDER BY City, CustNo LIMIT 2
SELECT o.OrderNo, c.Company FROM orders o JOIN customers c ON c.CustNo = o.CustNo ORDER BY o.OrderNo LIMIT 3 OFFSET 1
SELECT City, COUNT(*) AS N FROM customers GROUP BY City HAVING COUNT(*) > 1 ORDER BY N DESC, City LIMIT 2 * 2
SELECT CustNo FROM customers ORDER BY CustNo LIMIT -1 OFFSET 25

-- ORDER BY any expression, with NULLS FIRST / LAST and COLLATE; GROUP BY as the statement
-- writes it, expressions included; the implied GROUP BY never added behind the statement's back
SELECT City, COUNT(*) AS N FROM customers GROUP BY City ORDER BY COUNT(*) DESC, City
SELECT CustNo, Company FROM customers ORDER BY length(Company), CustNo
SELECT CustNo, City FROM customers ORDER BY City NULLS FIRST, CustNo
SELECT CustNo, City FROM customers ORDER BY City DESC NULLS LAST, CustNo DESC
SELECT CustNo, City FROM customers ORDER BY City COLLATE NOCASE, CustNo
SELECT OrderNo, ItemNo FROM order_items ORDER BY Qty * 2 DESC, OrderNo, ItemNo
SELECT c.Company, o.OrderNo FROM customers c JOIN orders o ON o.CustNo = c.CustNo ORDER BY c.CustNo + o.OrderNo, o.OrderNo
SELECT upper(City), COUNT(*) FROM customers GROUP BY upper(City)
SELECT OrderNo, SUM(Qty) FROM order_items GROUP BY OrderNo + 0
SELECT Country, COUNT(*) FROM customers GROUP BY Country, City
SELECT COUNT(*) FROM customers GROUP BY Country
SELECT min(CustNo), Country FROM customers
SELECT max(Freight), Status, COUNT(*) FROM orders
SELECT lower(City) AS L, COUNT(*) AS N FROM customers GROUP BY lower(City) COLLATE NOCASE ORDER BY N DESC, L
SELECT Status, COUNT(DISTINCT CustNo) AS Buyers, SUM(DISTINCT EmpNo) AS Staff FROM orders GROUP BY Status

-- Expressions the model keeps as text: CASE, CAST, ||, %, window functions, FILTER;
-- != and ==, unary minus after an operator
SELECT CustNo, CASE WHEN Credit > 2000 THEN 'high' ELSE 'low' END AS Band FROM customers
SELECT CustNo, CASE City WHEN 'London' THEN 1 ELSE 0 END FROM customers
SELECT CustNo FROM customers WHERE CASE WHEN City IS NULL THEN 0 ELSE 1 END = 1
SELECT CAST(Credit AS INTEGER) FROM customers
SELECT OrderNo FROM orders WHERE CAST(Freight AS INTEGER) = 43
SELECT FirstName || ' ' || LastName FROM employees
SELECT CustNo FROM customers WHERE City || Country = 'LondonUK'
SELECT e.FirstName||' '||e.LastName AS FullName, e.EmpNo % 3 AS Team FROM employees e WHERE e.EmpNo % 2 = 0
SELECT CustNo, ROW_NUMBER() OVER (ORDER BY Credit) FROM customers
SELECT OrderNo, SUM(Freight) OVER (PARTITION BY CustNo) AS CustFreight FROM orders
SELECT Status, COUNT(*) FILTER (WHERE Freight > 50) AS Heavy FROM orders GROUP BY Status
SELECT CustNo, CASE WHEN Credit IS NULL THEN 'none' WHEN Credit > (1000 + 1000) THEN 'high' ELSE CASE Country WHEN 'UK' THEN 'uk' ELSE 'other' END END AS Band FROM customers
SELECT c.City, COUNT(*) AS N FROM customers c GROUP BY c.City ORDER BY CASE WHEN c.City IS NULL THEN 1 ELSE 0 END, N DESC, c.City
SELECT CustNo, Company FROM customers WHERE City != 'London' AND Country == 'UK'
SELECT OrderNo, Freight - -1 AS F, Freight * -2 AS G FROM orders WHERE Freight > -(10)
SELECT CustNo, substr(Company, 1, 3) || '-' || CAST(CustNo AS TEXT) AS Code FROM customers ORDER BY 2 LIMIT 4

-- ON conditions that are no comparison of two fields, kept with their JOIN as written
SELECT o.OrderNo, i.ItemNo FROM orders o JOIN order_items i ON (o.OrderNo = i.OrderNo AND i.Qty > 0)
SELECT o.OrderNo, i.ItemNo, i.Qty FROM orders o LEFT JOIN order_items i ON o.OrderNo = i.OrderNo AND i.Qty > 2
SELECT c.CustNo, o.OrderNo FROM customers c LEFT JOIN orders o ON o.CustNo = c.CustNo AND (o.Status = 'Open' OR o.Freight > 100)
SELECT c.CustNo, o.OrderNo FROM customers c LEFT JOIN orders o ON c.CustNo = o.CustNo AND o.Freight BETWEEN 10 AND 50 AND upper(o.Status) <> 'CLOSED'
SELECT e.LastName, o.OrderNo FROM employees e RIGHT JOIN orders o ON e.EmpNo = o.EmpNo AND NOT (e.Salary IS NULL) WHERE o.OrderNo < 5010
SELECT a.Company, b.Company FROM customers a JOIN customers b ON a.Country = b.Country AND a.CustNo < b.CustNo - 10

-- Comments beside the items they stand next to
SELECT /* the key */ CustNo, Company /* the firm */ FROM customers /* all of them */ WHERE City = 'London' /* only */ ORDER BY Company -- by name
SELECT c.Company, /* how many */ COUNT(*) FROM customers c /* c */ JOIN orders o /* o */ ON o.CustNo = c.CustNo /* link */ AND o.Freight > 10 /* heavy */ GROUP BY c.Company /* g */ HAVING COUNT(*) > 1 /* h */ ORDER BY 2 DESC /* most */ LIMIT 3 /* top */ OFFSET 1 -- end
SELECT Company FROM customers WHERE (Country = 'UK' /* home */ OR Credit > 5000 /* rich */) AND NOT (City = 'Paris' /* not there */ OR City IS NULL)

-- USING: the columns of * are those USING gives
SELECT * FROM customers INNER JOIN orders USING (CustNo) WHERE OrderNo < 5010
SELECT Company, OrderNo FROM customers INNER JOIN orders USING (CustNo)
SELECT OrderNo, ItemNo FROM orders LEFT OUTER JOIN order_items USING (OrderNo)
SELECT * FROM orders JOIN order_items USING (OrderNo) JOIN products USING (ProdNo) ORDER BY OrderNo, ItemNo
SELECT * FROM orders o JOIN customers c ON c.CustNo = o.CustNo JOIN order_items USING (OrderNo) WHERE Qty > 5

-- IS between two values, IS [NOT] DISTINCT FROM, patterns, postfix NULL tests
SELECT CustNo FROM customers WHERE City IS Country
SELECT CustNo FROM customers WHERE City IS NOT Country AND Credit IS NOT NULL
SELECT OrderNo FROM orders WHERE "ship.city" IS DISTINCT FROM Status
SELECT OrderNo FROM orders WHERE "ship.city" IS NOT DISTINCT FROM NULL OR Freight IS 0
SELECT Company FROM customers WHERE Company LIKE '%\_%' ESCAPE '\' OR Phone NOT LIKE '0%' ESCAPE '!'
SELECT Company FROM customers WHERE Company GLOB 'A*' OR City NOT GLOB '[a-m]*'
SELECT Company FROM customers WHERE Company REGEXP '^[A-C]' AND City NOT REGEXP 'o'
SELECT CustNo FROM customers WHERE City ISNULL OR Phone NOTNULL AND Credit NOT NULL
SELECT CustNo FROM customers WHERE Credit BETWEEN 1000 + CustNo AND Credit * 2 AND CustNo NOT BETWEEN abs(-3) AND (1010 - 2)
SELECT CustNo FROM customers WHERE NOT (Country = 'UK' OR Credit > 1000) AND NOT City = 'Paris'

-- Subqueries in conditions: IN, NOT IN, EXISTS, NOT EXISTS, comparisons on either side, in
-- WHERE, HAVING and a join's ON, nested in each other and correlated
SELECT CustNo FROM customers WHERE CustNo IN (SELECT CustNo FROM orders)
SELECT CustNo FROM customers WHERE CustNo NOT IN (SELECT CustNo FROM orders WHERE CustNo IS NOT NULL)
SELECT c.Company FROM customers c WHERE EXISTS (SELECT OrderNo FROM orders o WHERE o.CustNo = c.CustNo)
SELECT Company FROM customers c WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.CustNo = c.CustNo)
SELECT OrderNo FROM orders WHERE Freight > (SELECT AVG(Freight) FROM orders)
SELECT OrderNo FROM orders WHERE (SELECT AVG(Freight) FROM orders) <= Freight AND Status = 'Open'
SELECT c.Company FROM customers c WHERE c.CustNo IN (SELECT o.CustNo FROM orders o WHERE o.EmpNo IN (SELECT e.EmpNo FROM employees e WHERE e.Salary > (SELECT AVG(Salary) FROM employees)))
SELECT e.LastName FROM employees e WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.EmpNo = e.EmpNo AND o.CustNo IN (SELECT c.CustNo FROM customers c WHERE c.Country = 'UK'))
SELECT o.CustNo, COUNT(*) AS Orders FROM orders o GROUP BY o.CustNo HAVING COUNT(*) > (SELECT COUNT(*) FROM orders) / (SELECT COUNT(*) FROM customers)
SELECT o.CustNo, SUM(o.Freight) AS Total FROM orders o GROUP BY o.CustNo HAVING SUM(o.Freight) >= (SELECT AVG(Freight) FROM orders)
SELECT o.OrderNo, c.Company FROM orders o INNER JOIN customers c ON o.CustNo = c.CustNo AND c.CustNo IN (SELECT CustNo FROM customers WHERE Country = 'UK')
SELECT c.Company FROM customers c WHERE c.CustNo IN (SELECT o.CustNo FROM orders o /* open ones */ WHERE o.Status = 'Open') -- with orders
SELECT c.Company FROM customers c WHERE (c.Country = 'UK' OR EXISTS (SELECT 1 FROM orders o WHERE o.CustNo = c.CustNo AND o.Freight > 100)) AND c.City IS NOT NULL
SELECT OrderNo FROM orders WHERE CustNo IN ((SELECT MIN(CustNo) FROM customers), (SELECT MAX(CustNo) FROM customers))
SELECT OrderNo FROM orders WHERE CustNo IN ((SELECT CustNo FROM customers WHERE CustNo > 1003 ORDER BY CustNo))
SELECT OrderNo FROM orders WHERE Freight BETWEEN (SELECT MIN(Freight) FROM orders) AND (SELECT AVG(Freight) FROM orders)

-- Scalar subqueries in the select list, in ORDER BY and in LIMIT; subqueries inside expressions
-- are kept as written
SELECT Company, (SELECT COUNT(*) FROM orders o WHERE o.CustNo = c.CustNo) AS Orders FROM customers c
SELECT c.Company, (SELECT MAX(o.SaleDate) FROM orders o WHERE o.CustNo = c.CustNo) AS LastSale, (SELECT COUNT(*) FROM orders) AS AllOrders FROM customers c WHERE c.Country = 'UK'
SELECT (SELECT COUNT(*) FROM customers) AS Customers, (SELECT COUNT(*) FROM orders) AS Orders
SELECT c.Company FROM customers c ORDER BY (SELECT COUNT(*) FROM orders o WHERE o.CustNo = c.CustNo) DESC, c.Company
SELECT CustNo FROM customers ORDER BY CustNo LIMIT (SELECT COUNT(*) FROM employees)
SELECT c.Company, CASE WHEN c.CustNo IN (SELECT CustNo FROM orders) THEN 'buyer' ELSE 'none' END AS Kind FROM customers c
SELECT c.Company, coalesce((SELECT SUM(Freight) FROM orders o WHERE o.CustNo = c.CustNo), 0) AS Freight FROM customers c

-- Derived tables: alone, joined to a table of the database, nested in each other, with a
-- subquery of their own, and beside a correlated condition
SELECT t.City FROM (SELECT City FROM customers WHERE City IS NOT NULL) t
SELECT t.City, t.n FROM (SELECT City, COUNT(*) AS n FROM customers GROUP BY City) AS t WHERE t.n > 1 ORDER BY t.City
SELECT c.Company, t.n FROM customers c INNER JOIN (SELECT CustNo, COUNT(*) AS n FROM orders GROUP BY CustNo) AS t ON t.CustNo = c.CustNo WHERE t.n > 1
SELECT e.LastName, s.Total FROM employees e LEFT OUTER JOIN (SELECT EmpNo, SUM(Freight) AS Total FROM orders GROUP BY EmpNo) s ON s.EmpNo = e.EmpNo
SELECT y.City FROM (SELECT x.City FROM (SELECT City, Country FROM customers WHERE Country = 'UK') x WHERE x.City IS NOT NULL) y
SELECT d.Company FROM (SELECT c.Company, c.CustNo FROM customers c WHERE c.CustNo IN (SELECT CustNo FROM orders WHERE Freight > 50)) d WHERE EXISTS (SELECT 1 FROM orders o WHERE o.CustNo = d.CustNo AND o.Status = 'Open')
SELECT a.City, b.Orders FROM (SELECT City, CustNo FROM customers) a INNER JOIN (SELECT CustNo, COUNT(*) AS Orders FROM orders GROUP BY CustNo) b ON a.CustNo = b.CustNo
SELECT t.* FROM (SELECT OrderNo, Freight FROM orders /* dear ones */ WHERE Freight > 100) t -- with freight

-- Set operations: UNION, UNION ALL, INTERSECT, EXCEPT, several parts, ORDER BY and LIMIT of the
-- whole, inside subqueries and derived tables, with subqueries in their parts
SELECT City FROM customers UNION SELECT "ship.city" FROM orders
SELECT CustNo FROM customers UNION ALL SELECT CustNo FROM orders
SELECT CustNo FROM customers INTERSECT SELECT CustNo FROM orders
SELECT CustNo FROM customers EXCEPT SELECT CustNo FROM orders WHERE Freight > 50
SELECT City FROM customers WHERE Country = 'UK' UNION SELECT City FROM customers WHERE Credit > 1000 UNION ALL SELECT "ship.city" FROM orders EXCEPT SELECT City FROM customers WHERE City LIKE 'L%'
SELECT City, Country FROM customers UNION SELECT "ship.city", Status FROM orders ORDER BY 1 DESC LIMIT 5
SELECT CustNo AS No FROM customers UNION SELECT EmpNo FROM employees ORDER BY No LIMIT 4 OFFSET 2
SELECT Company FROM customers WHERE CustNo IN (SELECT CustNo FROM orders WHERE Freight > 100 UNION SELECT CustNo FROM orders WHERE Status = 'Open')
SELECT u.Name FROM (SELECT Company AS Name FROM customers UNION SELECT LastName FROM employees) u WHERE u.Name LIKE '%a%'
SELECT c.Company FROM customers c WHERE EXISTS (SELECT 1 FROM orders o WHERE o.CustNo = c.CustNo) UNION SELECT e.LastName FROM employees e WHERE e.EmpNo IN (SELECT EmpNo FROM orders)
SELECT COUNT(*) AS n FROM orders GROUP BY CustNo HAVING COUNT(*) > 1 UNION SELECT COUNT(*) FROM customers
SELECT City FROM customers /* first part */ UNION /* second part */ SELECT "ship.city" FROM orders -- the end

-- WITH: named queries used like tables by the query after them and by the named queries after
-- them, with the names of their columns, joined, inside subqueries, with set operations
WITH uk AS (SELECT CustNo, Company FROM customers WHERE Country = 'UK') SELECT uk.Company FROM uk
WITH t AS (SELECT CustNo, COUNT(*) AS n FROM orders GROUP BY CustNo), u (a, b) AS (SELECT CustNo, n FROM t WHERE n > 1) SELECT c.Company, u.b FROM customers c INNER JOIN u ON u.a = c.CustNo
WITH big AS (SELECT OrderNo, CustNo FROM orders WHERE Freight > 50) SELECT c.Company FROM customers c WHERE c.CustNo IN (SELECT b.CustNo FROM big b) ORDER BY c.Company
WITH names AS (SELECT Company AS Name FROM customers UNION SELECT LastName FROM employees) SELECT Name FROM names WHERE Name LIKE 'S%' ORDER BY Name
SELECT d.Company FROM (WITH x AS (SELECT CustNo, Company FROM customers) SELECT x.Company FROM x WHERE x.CustNo > 1003) d
WITH e AS (SELECT EmpNo, LastName FROM employees) /* the staff */ SELECT e.LastName, (SELECT COUNT(*) FROM orders o WHERE o.EmpNo = e.EmpNo) AS Orders FROM e -- per employee
