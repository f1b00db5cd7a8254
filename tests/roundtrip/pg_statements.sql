-- Statements written in PostgreSQL's own forms, which SQLite refuses as written; the round trip
-- on the PostgreSQL test cluster runs each of them.

-- OFFSET alone, OFFSET before LIMIT, LIMIT ALL
SELECT CustNo, Company FROM customers ORDER BY CustNo OFFSET 25
SELECT CustNo, Company FROM customers ORDER BY CustNo OFFSET 2 LIMIT 3
SELECT CustNo FROM customers ORDER BY CustNo LIMIT ALL OFFSET 40
SELECT CustNo FROM customers ORDER BY CustNo LIMIT ALL
