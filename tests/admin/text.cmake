# Administration text files: the scrambled format, the page reader, and the
# three files the build makes for the program folder.
zia_add_test(admin_text
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WinListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdminTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdminTextFilesTest.cpp
  LIBS zia_admin zia_admin_source zia_scoring)
set_target_properties(test_admin_text PROPERTIES AUTOMOC OFF)
# The shipped files must be built before they are checked.
add_dependencies(test_admin_text zia_admin_texts)
