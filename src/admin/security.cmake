# Security settings (plain C++), the password prompt and the topmost message (Qt).
add_library(zia_admin_sec STATIC ${CMAKE_CURRENT_LIST_DIR}/SecuritySettings.cpp)
target_include_directories(zia_admin_sec PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zia_admin_sec PUBLIC zia_app)
target_link_libraries(zia_core INTERFACE zia_admin_sec)

if(ZIA_GUI)
  add_library(zia_admin_gui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/WinPass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WinSMsg.cpp
  )
  target_link_libraries(zia_admin_gui PUBLIC zia_admin_sec zia_platform_gui Qt6::Widgets)
  target_link_libraries(zia_gui INTERFACE zia_admin_gui)
endif()
