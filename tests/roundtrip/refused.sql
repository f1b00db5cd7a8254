-- SQL Dravel refusal corpus: valid SQLite SELECT statements that the
-- designer's query model cannot hold. One statement per line; blank lines and
-- lines starting with -- are comments. roundtrip_test.cpp checks that each one
-- runs on the fixture and that the parser rejects it with a parse error.

-- A derived table without an alias: the model knows a table by its alias
SELECT City FROM (SELECT City FROM customers WHERE City IS NOT NULL)

-- A part of a set operation that is a list of rows
SELECT CustNo FROM customers UNION VALUES (1), (2)

-- Bitwise operators
SELECT CustNo | 1 FROM customers

-- NATURAL JOIN, and an inner join without condition among outer joins
SELECT OrderNo, Company FROM orders NATURAL JOIN customers
SELECT o.OrderNo, c.Company FROM orders o JOIN employees e LEFT JOIN customers c ON c.CustNo = o.CustNo
SELECT * FROM orders o JOIN employees e JOIN customers c ON c.CustNo = o.CustNo AND e.EmpNo = o.EmpNo

-- USING after a comma (PostgreSQL sees only the tables of its own FROM item there, SQLite all of
-- them), and among joins without a condition
SELECT * FROM employees, customers JOIN orders USING (CustNo)
SELECT * FROM orders o JOIN employees e JOIN customers c USING (CustNo)

-- GROUP BY a condition, ORDER BY a position with a collation
SELECT COUNT(*) FROM orders GROUP BY Freight > 50
SELECT City FROM customers ORDER BY 1 COLLATE NOCASE

-- A join condition with arithmetic
SELECT customers.City, c.City FROM customers INNER JOIN customers c ON customers.CustNo = c.CustNo + 1
SELECT a.Company, b.Company, c.Company FROM customers a INNER JOIN customers b ON a.CustNo = b.CustNo - 1 INNER JOIN customers c ON b.CustNo = c.CustNo - 1
SELECT o.OrderNo, c.CustNo FROM orders o INNER JOIN customers c ON o.Freight = c.CustNo - 1000
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.CustNo >= o.CustNo + 25
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.CustNo <= o.CustNo - 25
SELECT o.OrderNo, c.Company FROM orders o LEFT OUTER JOIN customers c ON c.CustNo < o.CustNo - 20

-- Further join conditions the FROM clause would have to move to another JOIN of an outer join,
-- or that only stand beside other conditions (no comparison of two fields, or OR at the top)
SELECT e.LastName FROM employees e LEFT OUTER JOIN orders o ON e.EmpNo = o.EmpNo LEFT OUTER JOIN customers c ON o.CustNo = c.CustNo AND c.CustNo = e.EmpNo
SELECT o.OrderNo, i.ItemNo FROM orders o JOIN order_items i ON i.Qty > 0
SELECT o.OrderNo, i.ItemNo FROM orders o LEFT JOIN order_items i ON o.OrderNo = i.OrderNo OR i.Qty > 0

-- A recursive named query refers to itself
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5) SELECT x FROM n
