ASELECT * FROM a JOIN b JOIN c ON a.x == b.x AND b.y = c.y WHERE c.z = ?
