zia_add_test(record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RespDataTest.cpp
  LIBS zia_data)
