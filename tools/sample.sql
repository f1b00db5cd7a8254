SELECT c.Name, c.City, o.OrderNo, o.Amount
FROM customers c INNER JOIN orders o ON c.CustNo = o.CustNo
WHERE o.Amount > 100 AND c.Country = 'UK'
ORDER BY c.Name, o.Amount DESC
