kz_bench(rules_bench SOURCES rules_bench.cpp LIBS kz_opponent)
