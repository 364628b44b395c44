kz_test(view_test
  SOURCES surface_test.cpp layout_test.cpp painting_test.cpp
  LIBS kz_view)
