set Canvas/Label.Text.text "hello"
press Canvas/Go
call Car.GameObject.SetActive false
active Car
move Car 1 2 3
rot Car 0 90 0
timescale 2
