H-- the list
SELECT a /* first */, b -- second
FROM t /* table */ WHERE a = 1 /* one */ AND (b = 2 -- two
 OR b = 3)
ORDER BY a -- sorted
LIMIT 3 /* three */; -- end
