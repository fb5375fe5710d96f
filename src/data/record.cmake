# The respondent record.  Its consistency check scores the responses, so the
# record and the scorer need each other (a cycle CMake allows between static
# libraries).
add_library(zia_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/RespData.cpp
)
target_include_directories(zia_data PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zia_data PUBLIC zia_app zia_scoring)
target_link_libraries(zia_core INTERFACE zia_data)
