@SELECT c.Name, o.OrderNo FROM customers c JOIN orders o ON (o.CustNo = c.CustNo AND o.EmpNo != c.CustNo) CROSS JOIN employees e
