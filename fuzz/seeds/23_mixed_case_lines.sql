USelect
  Category,
  Count(*)	From products
Group By Category
Having Count(*) > 1;