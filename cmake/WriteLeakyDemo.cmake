# A copy of the demo whose reeds leave one running action list behind every time they load, and reload
# themselves every few seconds: what the explorer's leak check must catch.
file(REMOVE_RECURSE ${DST})
file(COPY ${SRC}/ DESTINATION ${DST})
file(READ ${DST}/scenes/Reeds.scene.json reeds)
string(REPLACE "\"cutsceneOnStart\": 59," "\"actionListSource\": \"AssetFile\", \"actionListAssetOnStart\": \"actionlists/Linger\"," reeds "${reeds}")
file(WRITE ${DST}/scenes/Reeds.scene.json "${reeds}")
file(WRITE ${DST}/resources/actionlists/Linger.asset.json [=[
{
 "$type": "ActionListAsset",
 "actionListType": "RunInBackground",
 "canSurviveSceneChanges": true,
 "canRunMultipleInstances": true,
 "actions": [
  {"$type": "ActionPause", "timeToPause": 3.0},
  {"$type": "ActionScene", "chooseSceneBy": "Name", "sceneName": "Reeds", "forceReload": true},
  {"$type": "ActionPause", "timeToPause": 100000.0}
 ]
}
]=])
