# The respondent file store over the ISAM engine (plain C++).
add_library(zia_store STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WinStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZIAStore.cpp
)
target_include_directories(zia_store PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zia_store PUBLIC zia_isam zia_data zia_app)
target_link_libraries(zia_core INTERFACE zia_store)
