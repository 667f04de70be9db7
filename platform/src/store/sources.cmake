# Sources of the store area of vcl40: TRegIniFile and the per-user hive in
# SQLite, with its registry text notation.
find_package(SQLite3 REQUIRED)
vcl40_area(store
  HEADERS hive.h hivewatch.h keyfold.h registry.h regtext.h
  DEPENDS core)
target_sources(vcl40_store PRIVATE
  src/store/connection.cpp
  src/store/hive.cpp
  src/store/hive_cache.cpp
  src/store/hive_connection.cpp
  src/store/hive_export_import.cpp
  src/store/hive_file.cpp
  src/store/hive_schema.cpp
  src/store/hive_sql.cpp
  src/store/hive_watcher.cpp
  src/store/key_path.cpp
  src/store/key_values.cpp
  src/store/pending_values.cpp
  src/store/unchanged_values.cpp
  src/store/reg_ini_file.cpp
  src/store/reg_text_reader.cpp
  src/store/reg_text_writer.cpp
  src/store/reg_value.cpp
  src/store/regtext.cpp
  src/store/sqlite_db.cpp
  src/store/store_error.cpp
  src/store/text_encoding.cpp
  src/store/thive.cpp
  src/store/transaction_cache.cpp
  src/store/value_conversion.cpp
)
target_link_libraries(vcl40_store PRIVATE SQLite::SQLite3)
