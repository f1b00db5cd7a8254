-- Statements written in PostgreSQL's own forms, which SQLite refuses as written; the round trip
-- on the PostgreSQL test cluster runs each of them.

-- OFFSET alone, OFFSET before LIMIT, LIMIT ALL
SELECT CustNo, Company FROM customers ORDER BY CustNo OFFSET 25
SELECT CustNo, Company FROM customers ORDER BY CustNo OFFSET 2 LIMIT 3
SELECT CustNo FROM customers ORDER BY CustNo LIMIT ALL OFFSET 40
SELECT CustNo FROM customers ORDER BY CustNo LIMIT ALL

-- Casts, ILIKE, E'' and dollar-quoted strings
SELECT CustNo::text, Credit::numeric(10, 2) AS Credit2, '2020-01-01'::date AS Day FROM customers WHERE CustNo::integer < 1010
SELECT Company FROM customers WHERE Company ILIKE '%inc%' OR City NOT ILIKE 'l%' ESCAPE '#'
SELECT Company, E'it\'s' AS Note, $$a 'quoted' text$$ AS Q, $tag$x$tag$ FROM customers WHERE Company <> E'\\' AND City <> $$$$
SELECT (Credit + 1)::integer::text AS c FROM customers WHERE Credit::int > 1000 ORDER BY c
SELECT OrderNo, SaleDate::timestamp without time zone AS At FROM orders WHERE OrderNo < 5005

-- DISTINCT ON, OFFSET ... ROWS, FETCH FIRST
SELECT DISTINCT ON (Country) Country, Company FROM customers ORDER BY Country, Company
SELECT DISTINCT ON (lower(City), Country) City, Country FROM customers ORDER BY lower(City), Country, City
SELECT CustNo FROM customers ORDER BY CustNo OFFSET 3 ROWS FETCH FIRST 4 ROWS ONLY
SELECT CustNo FROM customers ORDER BY CustNo FETCH NEXT ROW ONLY
SELECT CustNo FROM customers ORDER BY CustNo OFFSET 40 ROWS
SELECT CustNo FROM customers ORDER BY CustNo FETCH FIRST 2 ROWS ONLY OFFSET 1 ROW

-- Comments nest in PostgreSQL
SELECT CustNo /* a /* nested */ note */ FROM customers WHERE CustNo < 1003

-- Comparisons with ANY, SOME and ALL of a subquery's rows, and of an array
SELECT Company FROM customers WHERE CustNo = ANY (SELECT CustNo FROM orders WHERE Freight > 50)
SELECT OrderNo FROM orders WHERE Freight > ALL (SELECT Freight FROM orders o2 WHERE o2.CustNo = orders.CustNo AND o2.OrderNo <> orders.OrderNo)
SELECT Company FROM customers c WHERE c.CustNo <> SOME (SELECT o.CustNo FROM orders o WHERE o.Status = 'Open') AND c.Country = 'UK'
SELECT Company FROM customers WHERE CustNo = ANY (CAST(string_to_array('1001,1003,1005', ',') AS integer[]))

-- Parts of a set operation in parentheses, each with its own ORDER BY and LIMIT
SELECT CustNo FROM customers WHERE CustNo < 1003 UNION (SELECT CustNo FROM orders ORDER BY CustNo DESC LIMIT 2)
SELECT City FROM customers EXCEPT (SELECT "ship.city" FROM orders WHERE "ship.city" IS NOT NULL) ORDER BY 1
SELECT d.n FROM (SELECT CustNo AS n FROM customers INTERSECT (SELECT CustNo FROM orders ORDER BY 1 LIMIT 10)) d ORDER BY d.n
