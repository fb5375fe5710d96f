zia_add_test(admin_security
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecuritySettingsTest.cpp
  LIBS zia_admin_sec)
