-- Statements written in SQLite's own forms that only the SQLite dialect reads as written (the
-- standard dialect refuses them); roundtrip_test.cpp checks each with the SQLite dialect.
-- One statement per line.

-- Names in backticks and brackets, written back in double quotes
SELECT `CustNo`, [Company] FROM [customers] WHERE [City] = 'London'
SELECT n.[Note Text], `n`.Author FROM `order notes` AS [n] WHERE n.[NoteNo] < 5
SELECT p.[Unit Price] AS [Price], `Description` FROM products p ORDER BY [Price] DESC
SELECT [o].OrderNo FROM orders [o] JOIN customers `c` ON [c].CustNo = `o`.CustNo WHERE `o`.[ship.city] IS NOT NULL
