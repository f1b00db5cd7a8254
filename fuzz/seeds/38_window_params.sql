ESELECT row_number() OVER (PARTITION BY a ORDER BY b), count(*) FILTER (WHERE b > :x) FROM t WHERE a = @y AND b = $1 GROUP BY a
