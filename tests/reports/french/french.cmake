# Tests of the French report generators.  Included by the reports test folder.
zia_add_test(reports_french
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrenchReportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrenchPdfTest.cpp
  LIBS zia_reports)
