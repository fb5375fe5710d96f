# The Respondent Database window (Qt).
if(ZIA_GUI)
  add_library(zia_data_gui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DBForm.cpp
  )
  target_include_directories(zia_data_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zia_data_gui PUBLIC zia_app_gui Qt6::Widgets)
  target_link_libraries(zia_gui INTERFACE zia_data_gui)
endif()
