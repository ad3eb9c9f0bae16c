#pragma once
// TTarvelo: the SQL Server edition. GetInstance creates the single
// application object on the first call and returns it afterwards; the main body
// calls it and then Run. A failed construction raises EAbort (after showing the
// exception report), and no object remains.
#include "app/quendry.h"

class TTarvelo : public TQuendry {
 public:
  static TTarvelo& GetInstance();

 protected:
  TTarvelo();
};
