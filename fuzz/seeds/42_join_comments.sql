H/* head */ SELECT c.Name FROM customers c /* c */ JOIN orders o /* o */ ON o.CustNo = c.CustNo -- link
 AND o.Total > 5 /* kept */ GROUP BY c.Name /* g */ HAVING count(*) > 1 -- h
