# Third-party libraries, found once. Each is linked PRIVATE by the one platform
# target that wraps it (Qt excepted: screens, the app and Platform/Desktop use it).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
include(GoogleTest)
