CSELECT upper(a), count(DISTINCT b) FROM t GROUP BY upper(a) COLLATE NOCASE ORDER BY count(*) DESC, length(a) + 1 LIMIT 2, 3
