kz_bench(painting_bench
  SOURCES painting_bench.cpp
  LIBS kz_view)
