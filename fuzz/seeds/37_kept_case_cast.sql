DSELECT CASE WHEN a > 1 THEN 'x' ELSE CASE b WHEN 2 THEN 'y' END END AS c, CAST(a AS INTEGER), a || '-' || b, a % 2 FROM t WHERE -a < b * -1
