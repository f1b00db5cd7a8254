FSELECT a, -- the key
  b /* the value */ FROM t -- the table
WHERE a = 1 /* last */
