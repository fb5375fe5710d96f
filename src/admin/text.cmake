# Administration text files: the scrambled line format and the reader of pages
# and commands (plain C++).
add_library(zia_admin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WinList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdminText.cpp
)
target_include_directories(zia_admin PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zia_admin PUBLIC zia_app)
target_link_libraries(zia_core INTERFACE zia_admin)
set_target_properties(zia_admin PROPERTIES AUTOMOC OFF)
