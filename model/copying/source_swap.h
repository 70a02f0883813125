#pragma once
// Points a linked Seq or Sound event at another source: the event is taken
// out of the scope's list, re-pointed and linked again at its former place.

class DatabaseObject;
class EventEditScope;
struct Event;

void SwapEventSource(EventEditScope& scope, Event* event, DatabaseObject* source);
