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
