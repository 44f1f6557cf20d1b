# Runs scripts/check_typed_calls.sh on a folder of small sources: each way of passing a literal
# name must be reported at its file and line, and the typed forms must pass.
# cmake -DCHECK=<script> -DWORK=<scratch folder> -P typed_calls_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/typed" "${WORK}/literal")
file(WRITE "${WORK}/typed/Egg.cpp" [=[
void Egg::OnBowlContact() {
    invoke(&Egg::BreakEggs, kStep);  // typed: passes
    cancelInvoke(&Egg::BreakEggs);
    sendMessageUpwards(msg::ActiveNextITem);
    log("invoke(\"x\") in a text is no call");
}
]=])
file(WRITE "${WORK}/literal/Calls.cpp" [=[
void A::f() {
    invoke("BreakEggs", 0.7f);
    cancelInvoke( "BreakEggs" );
    if (isInvoking(std::string("BreakEggs"))) return;
    sendMessageUpwards(
        "ActiveNextITem");
}
]=])
file(WRITE "${WORK}/literal/Calls.h" [=[
inline void g(B& b) { b.invoke(R"(Shake)", 1.f); }
]=])

execute_process(COMMAND bash "${CHECK}" "${WORK}/typed" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "typed calls were refused:\n${out}${err}")
endif()

execute_process(COMMAND bash "${CHECK}" "${WORK}/typed" "${WORK}/literal" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "literal names passed the check")
endif()
foreach(expected "Calls.cpp:2: invoke" "Calls.cpp:3: cancelInvoke" "Calls.cpp:4: isInvoking"
                 "Calls.cpp:5: sendMessageUpwards" "Calls.h:1: invoke")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no report '${expected}' in:\n${err}")
  endif()
endforeach()
string(FIND "${err}" "Egg.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a typed call was reported:\n${err}")
endif()
