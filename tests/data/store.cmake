zia_add_test(isam
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/IsamTest.cpp
  LIBS zia_isam)
zia_add_test(store
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StoreStressTest.cpp
  LIBS zia_store)
