# The edit control's typing benchmark.
uao_bench(user_edit
  SOURCES
    edit_bench.cpp
  DEPENDS
    uao_controls
    benchmark::benchmark_main)
